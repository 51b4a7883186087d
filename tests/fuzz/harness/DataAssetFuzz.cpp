// Data assets (settings, catalogues, level and room configurations) as an author's file gives them:
// never a crash.
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataAsset.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz_support::SharedEngine();
    {
        std::ofstream out(fuzz_support::AssetFolder() / "Fuzz.asset.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        const auto asset = engine::DataAsset::Load(e.assets(), "Fuzz");
        (void)asset;
    }
    e.assets().ReleaseUnused();  // the next input is read afresh
    return 0;
}
