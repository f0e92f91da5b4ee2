#pragma once
// A line typed into the battle's chat field: "/m ", a friend's exact name, a blank and the text
// goes to that friend privately; anything else goes to the whole table as typed. Main thread
// (it reads the friends store).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavix::battle {

struct PrivateLine {
    std::int32_t friendId = 0;
    std::string name;
    std::string text;  // everything after "/m ", the name and one blank (possibly empty)
};

// The private line a typed text is, when it is one: it splits into at least three parts at
// single blanks, starts with "/m ", and its second part is the name of a friend of the friends
// store (the first with that exact name). Otherwise nothing: the text goes to the table.
std::optional<PrivateLine> privateLineOf(std::string_view typed);

}  // namespace tavix::battle
