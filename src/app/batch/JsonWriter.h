#pragma once
// The one JSON writer of the batch command. A value is built as a tree and
// written once; objects keep the order their keys were added in, and the
// number constructors below are the one place that decides how a number is
// written:
//   - a whole number (int, int16_t, int64_t …) as it is;
//   - a float as its shortest text that reads back as the same float, a
//     double likewise ("0.1", "1e+06": std::to_chars' shortest form);
//   - OneDecimal: fixed with one decimal ("75.0");
//   - what JSON has no number for (infinity, NaN) as null.

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ventrolla {

class Json {
public:
    Json() = default;  // null
    static Json Null() { return {}; }
    static Json Bool(bool value);
    static Json String(std::string_view text);
    static Json Number(float value);
    static Json Number(double value);
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static Json Number(T value)
    {
        return Scalar(std::to_string(value));
    }
    static Json OneDecimal(double value);
    static Json Object();
    // An array; `linePerItem` writes each item on a line of its own ("[\n…,\n…\n]").
    static Json Array(bool linePerItem = false);
    // The first `count` values (all by default) as numbers.
    static Json Numbers(const std::vector<float>& values, size_t count = static_cast<size_t>(-1));

    // Adds a key to an object, an item to an array; returns this value.
    Json& Add(std::string key, Json value);
    Json& Push(Json value);

    std::string Text() const;

private:
    enum class Kind { Scalar, Object, Array };
    static Json Scalar(std::string text);
    void Write(std::string& out) const;

    Kind kind_ = Kind::Scalar;
    std::string scalar_ = "null";  // the written text of a scalar
    bool linePerItem_ = false;
    std::vector<std::pair<std::string, Json>> members_;  // an object's keys, in order
    std::vector<Json> items_;                              // an array's items
};

}  // namespace ventrolla
