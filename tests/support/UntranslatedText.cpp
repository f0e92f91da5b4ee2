/*
 * Finds English words and raw text keys in a line meant to be Vietnamese. The text is cut into
 * words, and each ASCII word is tested first for the shape of a key and then against a vocabulary.
 * That vocabulary is built once, on first use, from the two text tables and the word list, and is
 * shared read-only by later calls. Words the Vietnamese side also uses are taken out of it, so
 * they are not reported.
 */
#include "support/UntranslatedText.h"

#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

namespace tavix::testing {

namespace {

struct Vocabulary {
    std::set<std::string, std::less<>> english;  // lower case
    std::set<std::string, std::less<>> keys;     // keys of the text tables whose Vietnamese text differs
};

std::string lower(std::string_view word) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes from 0x80 up can be as plain char.
    std::string out(word);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool isWordByte(unsigned char c) { return std::isalnum(c) || c == '_' || c == '\'' || c >= 0x80; }

// The words of a text: runs of letters, digits, underscores and apostrophes, a letter beyond
// ASCII (a Vietnamese one) counting as a letter.
std::vector<std::string_view> wordsIn(std::string_view text) {
    // The results are views into the given text, which must outlive them; that is why vocabulary()
    // holds each table value in a named string while it loops.
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        if (!isWordByte(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && isWordByte(static_cast<unsigned char>(text[end]))) ++end;
        std::string_view word = text.substr(i, end - i);
        while (!word.empty() && word.front() == '\'') word.remove_prefix(1);
        while (!word.empty() && word.back() == '\'') word.remove_suffix(1);
        // Runs after the outer apostrophes are gone, so 'Alice's' in quotes gives Alice. The size
        // check keeps a bare 's from becoming empty.
        if (word.size() > 2 && word.substr(word.size() - 2) == "'s") word.remove_suffix(2);  // a name's
        if (!word.empty()) out.push_back(word);
        i = end;
    }
    return out;
}

const Vocabulary& vocabulary() {
    static const Vocabulary words = [] {
        Vocabulary v;
        const auto english = platform::PropertyList::readFile(std::string(TAVIX_TEXT_TABLES) + "/EnglistTexts.plist");
        const auto vietnamese = platform::PropertyList::readFile(std::string(TAVIX_TEXT_TABLES) + "/VNTexts.plist");
        std::set<std::string, std::less<>> shared;
        for (const auto& [key, value] : vietnamese.dictionary()) {
            const std::string text = value.asString();
            for (auto word : wordsIn(text)) shared.insert(lower(word));
        }
        for (const auto& [key, value] : english.dictionary()) {
            // A key whose Vietnamese text is the key itself is left out, since showing it is then
            // correct.
            if (vietnamese[key].asString() != key) v.keys.insert(key);
            const std::string text = value.asString();
            for (auto word : wordsIn(text)) v.english.insert(lower(word));
        }
        std::ifstream list(TAVIX_ENGLISH_WORDS);
        for (std::string line; std::getline(list, line);) {
            if (line.empty() || line[0] == '#') continue;
            // A line starting with = names shared words; wordsIn drops the sign itself, as it is
            // no word byte.
            if (line[0] == '=') {
                for (auto word : wordsIn(line)) shared.insert(lower(word));
            } else {
                for (auto word : wordsIn(line)) v.english.insert(lower(word));
            }
        }
        // Done last, so a shared word wins whichever source named it English and in whatever order
        // they were read.
        for (const auto& word : shared) v.english.erase(word);
        return v;
    }();
    return words;
}

bool isAscii(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](unsigned char c) { return c < 0x80; });
}

// A key as the tables write them: capitals and digits joined by underscores.
bool looksLikeKey(std::string_view word) {
    // SC_LOBBY and A_1 pass; OK has no underscore, and 1_2 has no capital.
    const bool upper = std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return std::isupper(c) || std::isdigit(c) || c == '_';
    });
    return upper && word.size() >= 3 && word.find('_') != std::string_view::npos &&
           std::any_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c); });
}

}  // namespace

std::vector<std::string> untranslatedWords(std::string_view text) {
    const Vocabulary& v = vocabulary();
    std::vector<std::string> found;
    const auto add = [&found](std::string word) {
        // Compares the spelling as it stands, so Play and play are both reported, while a second
        // Play is not.
        if (std::find(found.begin(), found.end(), word) == found.end()) found.push_back(std::move(word));
    };
    std::string_view whole = text;
    while (!whole.empty() && std::isspace(static_cast<unsigned char>(whole.front()))) whole.remove_prefix(1);
    while (!whole.empty() && std::isspace(static_cast<unsigned char>(whole.back()))) whole.remove_suffix(1);
    // The whole trimmed line is tried as a key first, which also catches keys that contain spaces
    // or lack the shape looksLikeKey wants.
    if (v.keys.count(whole)) add(std::string(whole));
    for (auto word : wordsIn(text)) {
        if (!isAscii(word)) continue;
        if (looksLikeKey(word)) {
            // Single letters are passed over, even when the vocabulary holds them.
            add(std::string(word));
        } else if (word.size() >= 2 && v.english.count(lower(word))) {
            add(std::string(word));
        }
    }
    return found;
}

}  // namespace tavix::testing
