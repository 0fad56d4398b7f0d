// fuzz_main.cpp: one libFuzzer program per target, chosen by TESSARINE_FUZZ_TARGET when built.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz_entries.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!tess::fuzz::TESSARINE_FUZZ_TARGET(input)) std::abort();
    return 0;
}
