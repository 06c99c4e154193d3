-- wrk script: board reads; BOARD=country (a random country of 20) or multiplayer.
local countries = {"US", "VN", "DE", "FR", "BR", "IN", "JP", "GB", "ES", "IT",
                   "MX", "ID", "TR", "PL", "KR", "TH", "PH", "EG", "SA", "CA"}
local headers = {["Content-Type"] = "application/x-www-form-urlencoded"}
local board = os.getenv("BOARD") or "country"

function setup(thread)
  thread:set("seed", math.random(1, 1000000))
end

function init(args)
  math.randomseed(seed or os.time())
end

function request()
  if board == "multiplayer" then
    return wrk.format("POST", "/api/board/multiplayer", headers, "table=useKrandel&limit=30")
  end
  local c = countries[math.random(1, #countries)]
  return wrk.format("POST", "/api/board/country", headers, "table=useKrandel&limit=30&country=" .. c)
end
