// libFuzzer target: any bytes as a profile file and as a total preset.
#include "core/presets/Profile.h"
#include "core/presets/TotalPreset.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // What the reader keeps, the writer writes so that it reads back the same.
    const qr::Profile p = qr::Profile::parse(text);
    const std::string written = p.text();
    check(qr::Profile::parse(written).text() == written);
    for (const auto& s : p.sections())
        for (const auto& e : s.entries)
            check(p.value(s.name, e.key).has_value());

    static const qr::ParameterImage base = [] {
        qr::ParameterImage im;
        im.loadFactoryDefaults();
        return im;
    }();
    const qr::PresetLoad load = qr::loadTotalPreset(text, base);
    if (!load.recognised) {
        check(load.image == base);
        return 0;
    }
    // Whatever the file says, every value the load takes is in its range.
    for (const qr::PresetKey& k : qr::totalPresetKeys()) {
        const std::uint8_t v = load.image.get(k.field);
        if (k.read == qr::PresetKey::Read::Never)
            check(v == base.get(k.field));
        else
            check(v >= k.lo && v <= k.hi);
        (void)qr::presetValueText(k, v);
    }
    // A save of the result loads back to the same image.
    const qr::PresetLoad again = qr::loadTotalPreset(qr::saveTotalPreset(load.image), base);
    check(again.recognised && again.skipped.empty() && again.image == load.image);
    return 0;
}
