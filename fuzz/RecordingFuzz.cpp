// Recordings of runs, which the server takes from anyone: any bytes either
// decode or are refused with a reason; never a crash, a hang or a huge
// allocation. The input gets a valid checksum appended, so the fuzzer gets
// past it to the fields; what decodes also encodes and decodes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Recording.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(h >> (8 * i)));
    const td::DecodedRecording d = td::DecodeRecording(bytes);
    if (!d.ok && d.error.empty()) __builtin_trap();  // a refusal says why
    if (d.ok) {
        const td::DecodedRecording again = td::DecodeRecording(td::EncodeRecording(d.recording));
        if (!again.ok || again.recording.input.size() != d.recording.input.size() ||
            again.recording.runs.size() != d.recording.runs.size())
            __builtin_trap();
    }
    // The raw input too, as the server meets it.
    const td::DecodedRecording raw = td::DecodeRecording(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!raw.ok && raw.error.empty()) __builtin_trap();
    return 0;
}
