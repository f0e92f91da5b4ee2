// Pictures of the manifests: each line drawn by its style at its point size (twice that in
// pixels, unless it says otherwise), written as PNG, JPEG or, for a ".bin" name, as the bit mask
// of its opaque pixels.

#include "Canvas.h"
#include "Jobs.h"
#include "Manifest.h"

#include <stdexcept>

namespace artgen {

void addPictureJobs(const std::filesystem::path& root, std::vector<Job>& jobs) {
    for (const Entry& entry : readManifests(root / "tools" / "art")) {
        const auto style = styles().find(entry.line["style"].get<std::string>());
        if (style == styles().end())
            throw std::runtime_error(entry.manifest + ": " + entry.name + " has an unknown style");
        const StyleFn draw = style->second;
        const std::string folder = entry.line.value("folder", std::string("bundle"));
        jobs.push_back({entry.name, [entry, draw, folder] {
                            Canvas canvas(entry.width, entry.height);
                            draw(canvas, entry);
                            const std::string kind = entry.name.size() > 4 ? entry.name.substr(entry.name.size() - 4) : "";
                            const std::string path = folder + "/" + entry.name;
                            if (kind == ".bin") return Files{{path, encodeCollisionBits(canvas)}};
                            if (kind == ".jpg") return Files{{path, encodeJpeg(canvas.rgba8(), canvas.width(), canvas.height(), 90)}};
                            return Files{{path, encodePng(canvas.rgba8(), canvas.width(), canvas.height())}};
                        }});
    }
}

}  // namespace artgen
