#pragma once
// The stand-in world (tools/world/world.json): its maps, items and spells, as far as the art
// needs them. The tool draws the downloadable resources of everything it lists into
// tools/standin/resources/, in the folders and names the resource lookup expects:
//   character1/<item>.png and text1/<item>.txt   the item's part in the battle's pose grid and its cut file
//   shop/<item>.png                               the part as a layer of the dressed avatar
//   demo/<item>.png                               the item's picture (magic stones: theirs only)
//   boost/<spell>.png                             the spell's picture
//   map/<map>.png, thumb/<map>.png                the sky and the room card's thumbnail
//   object/<plan>.png, object/-<plan>.bin         layer pictures and the terrain's collision file
//   mapicon/<map>.0.png and .1.png                the map chooser's icons (and the event icon)

#include "Jobs.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace artgen {

constexpr const char* kResourceFolder = "tools/standin/resources";

nlohmann::json readWorld(const std::filesystem::path& root);

void addItemJobs(const nlohmann::json& world, std::vector<Job>& jobs);
void addMapJobs(const nlohmann::json& world, std::vector<Job>& jobs);

}  // namespace artgen
