#include "Glyphs.h"

#include "Shapes.h"
#include "Style.h"

#include <functional>
#include <map>
#include <stdexcept>

namespace artgen {

namespace {

using IllustrationFn = std::function<void(Canvas&, float cx, float cy, float s)>;

const std::map<std::string, IllustrationFn>& illustrations() {
    static const std::map<std::string, IllustrationFn> table = {};
    return table;
}

}  // namespace

bool hasIllustration(const std::string& name) { return illustrations().count(name) > 0; }

void drawIllustration(Canvas& c, const std::string& name, float cx, float cy, float size) {
    const auto found = illustrations().find(name);
    if (found == illustrations().end()) throw std::runtime_error("no illustration " + name);
    found->second(c, cx, cy, size);
}

}  // namespace artgen
