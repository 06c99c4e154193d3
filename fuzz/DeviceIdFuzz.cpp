// The device-id file: whatever it holds, the device has a valid id after
// reading it, and an id put back from the profile is taken only when the
// file's own was unusable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("td_fuzz_device_id_" + std::to_string(getpid()))).string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    td::SystemDevice device(path);
    const std::string id = device.DeviceId();
    if (!td::IsDeviceIdText(id)) __builtin_trap();
    const bool wasNew = device.IdOrigin() == td::DeviceIdOrigin::New;
    const bool restored = device.RestoreDeviceId("0123456789abcdef0123456789abcdef");
    if (restored != wasNew) __builtin_trap();
    if (restored && device.DeviceId() != "0123456789abcdef0123456789abcdef") __builtin_trap();
    return 0;
}
