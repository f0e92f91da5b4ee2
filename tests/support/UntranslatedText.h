#pragma once
// English that a Vietnamese screen must not show: a key of the text tables shown as it stands
// (a text the table lacks) and English words (a literal the game writes, or a server's text in
// English). English words are those of the English text table and of the list beside this file
// (support/EnglishWords.txt), less the words the Vietnamese table writes too and those the list
// names as shared (loan words, names); a word with a Vietnamese letter, a number or a name is
// never English here.

#include <string>
#include <string_view>
#include <vector>

namespace tavix::testing {

// The English words and keys of one line of text, each once, in the order they stand; none for
// a line in Vietnamese.
std::vector<std::string> untranslatedWords(std::string_view text);

}  // namespace tavix::testing
