#include "app/batch/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ventrolla {

namespace {

template <typename T>
std::string ShortestNumber(T value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

}  // namespace

Json Json::Scalar(std::string text)
{
    Json j;
    j.scalar_ = std::move(text);
    return j;
}

Json Json::Bool(bool value) { return Scalar(value ? "true" : "false"); }
Json Json::String(std::string_view text) { return Scalar(Quoted(text)); }
Json Json::Number(float value) { return Scalar(ShortestNumber(value)); }
Json Json::Number(double value) { return Scalar(ShortestNumber(value)); }

Json Json::OneDecimal(double value)
{
    if (!std::isfinite(value))
        return Null();
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? Scalar(std::string(buffer, end)) : Null();
}

Json Json::Object()
{
    Json j;
    j.kind_ = Kind::Object;
    return j;
}

Json Json::Array(bool linePerItem)
{
    Json j;
    j.kind_ = Kind::Array;
    j.linePerItem_ = linePerItem;
    return j;
}

Json Json::Numbers(const std::vector<float>& values, size_t count)
{
    Json j = Array();
    for (size_t i = 0; i < count && i < values.size(); ++i)
        j.Push(Number(values[i]));
    return j;
}

Json& Json::Add(std::string key, Json value)
{
    members_.emplace_back(std::move(key), std::move(value));
    return *this;
}

Json& Json::Push(Json value)
{
    items_.push_back(std::move(value));
    return *this;
}

std::string Json::Text() const
{
    std::string out;
    Write(out);
    return out;
}

void Json::Write(std::string& out) const
{
    switch (kind_) {
    case Kind::Scalar: out += scalar_; return;
    case Kind::Object:
        out += '{';
        for (size_t i = 0; i < members_.size(); ++i) {
            if (i)
                out += ',';
            out += Quoted(members_[i].first);
            out += ':';
            members_[i].second.Write(out);
        }
        out += '}';
        return;
    case Kind::Array:
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            out += i ? (linePerItem_ ? ",\n" : ",") : (linePerItem_ ? "\n" : "");
            items_[i].Write(out);
        }
        out += linePerItem_ && !items_.empty() ? "\n]" : "]";
        return;
    }
}

}  // namespace ventrolla
