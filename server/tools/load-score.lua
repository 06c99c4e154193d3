-- wrk script: score posts from 100000 made-up devices in 20 countries.
local countries = {"US", "VN", "DE", "FR", "BR", "IN", "JP", "GB", "ES", "IT",
                   "MX", "ID", "TR", "PL", "KR", "TH", "PH", "EG", "SA", "CA"}
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}

function setup(thread)
  thread:set("seed", math.random(1, 1000000))
end

function init(args)
  math.randomseed(seed or os.time())
end

function request()
  local id = math.random(1, 100000)
  local body = "table=useKrandel&idUser=load-" .. id .. "&name=Player" .. id ..
               "&avatar=Null&score=" .. math.random(0, 1000000) ..
               "&country=" .. countries[(id % #countries) + 1] ..
               "&win=" .. math.random(0, 1) .. "&lose=0&fail=0"
  return wrk.format("POST", "/api/score", headers, body)
end
