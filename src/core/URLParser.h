#pragma once
// The variables of a link's query ("page?id=5&name=x": "id=5" and "name=x") and the value of
// one of them by name. The game does not use this class.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavix {

class URLParser {
public:
    explicit URLParser(std::string_view url);  // initWithURLString:

    // The value after "name=" of the first variable that begins so and has a value; nothing
    // for a name that is not there or has an empty value.
    std::optional<std::string> valueForVariable(std::string_view name) const;
    const std::vector<std::string>& variables() const { return variables_; }

private:
    std::vector<std::string> variables_;

public:
    // The rest of this class's interface, which the game does not use.
    void setVariables(std::vector<std::string> variables) { variables_ = std::move(variables); }
};

}  // namespace tavix
