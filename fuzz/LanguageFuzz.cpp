// The language tables and the font list, as a damaged or hand-edited file
// could leave them: the first byte picks which file of a copy of the real
// ones the rest replaces; loading must then report and fall back, never
// crash, and every text lookup must still answer.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "ui/AllLanguages.h"

namespace fs = std::filesystem;
using namespace td;

namespace {

struct Tables {
    fs::path dir;
    std::vector<fs::path> files;  // the JSON files of the copy
    std::vector<std::string> originals;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spill(const fs::path& p, const char* data, size_t size) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

Tables& Copy() {
    static Tables t = [] {
        Tables c;
        c.dir = fs::temp_directory_path() / ("td_fuzz_lang_" + std::to_string(getpid()));
        fs::remove_all(c.dir);
        fs::create_directories(c.dir);
        for (const auto& e : fs::directory_iterator(AllLanguages::DefaultDir())) {
            if (e.path().extension() != ".json") continue;
            const fs::path to = c.dir / e.path().filename();
            fs::copy_file(e.path(), to);
            c.files.push_back(to);
        }
        std::sort(c.files.begin(), c.files.end());  // by name: the first byte means the same file everywhere
        for (const fs::path& f : c.files) c.originals.push_back(Slurp(f));
        return c;
    }();
    return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (SetLogLevel(LogLevel::Off), true);
    (void)quiet;
    Tables& t = Copy();
    if (size < 1 || t.files.empty()) return 0;
    const size_t which = data[0] % t.files.size();
    Spill(t.files[which], reinterpret_cast<const char*>(data + 1), size - 1);
    AllLanguages::Load(t.dir.string());
    for (int lang = 0; lang < AllLanguages::kCount; ++lang) (void)AllLanguages::Text("menuPlay", lang);
    Spill(t.files[which], t.originals[which].data(), t.originals[which].size());
    return 0;
}
