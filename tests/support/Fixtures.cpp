#include "support/Fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ventrolla::test {

namespace {

void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x)
{
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

}  // namespace

std::vector<uint8_t> MakeWav(const WavHeader& header, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> f(44);
    std::memcpy(f.data(), "RIFF", 4);
    Put32(f, 4, static_cast<uint32_t>(36 + data.size()));
    std::memcpy(f.data() + 8, "WAVEfmt ", 8);
    Put32(f, 16, 16);
    Put16(f, 20, static_cast<uint16_t>(header.audioFormat));
    Put16(f, 22, static_cast<uint16_t>(header.channels));
    Put32(f, 24, static_cast<uint32_t>(header.rate));
    const int blockAlign = header.channels * header.bits / 8;
    Put32(f, 28, static_cast<uint32_t>(header.rate * blockAlign));
    Put16(f, 32, static_cast<uint16_t>(blockAlign));
    Put16(f, 34, static_cast<uint16_t>(header.bits));
    std::memcpy(f.data() + 36, "data", 4);
    Put32(f, 40, static_cast<uint32_t>(data.size()));
    f.insert(f.end(), data.begin(), data.end());
    return f;
}

std::vector<uint8_t> MakeDig(const std::vector<uint8_t>& intervals)
{
    return MakeWav(WavHeader{}, intervals);
}

std::vector<uint8_t> SpikeSignal(int count, int spacing, int height, int lead)
{
    std::vector<uint8_t> s(static_cast<size_t>(lead + count * spacing), 128);
    for (int k = 0; k < count; ++k)
        s[static_cast<size_t>(lead + k * spacing)] = static_cast<uint8_t>(128 + height);
    return s;
}

std::vector<uint8_t> RisingRun(int pulses)
{
    std::vector<uint8_t> mono;
    double spacing = 882.0;
    for (int i = 0; i < pulses; ++i) {
        mono.push_back(128 + 90);
        mono.insert(mono.end(), static_cast<size_t>(spacing) - 1, 128);
        spacing = std::max(221.0, spacing * 0.9975);
    }
    return mono;
}

std::vector<uint8_t> ToPcm16Stereo(const std::vector<uint8_t>& mono8)
{
    std::vector<uint8_t> out;
    out.reserve(mono8.size() * 4);
    for (uint8_t s : mono8) {
        const int16_t v = static_cast<int16_t>((s - 128) * 256);
        const auto u = static_cast<uint16_t>(v);
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
        out.push_back(0x34);  // right channel: noise the loader must ignore
        out.push_back(0x92);
    }
    return out;
}

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "ventrolla-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // A test may have made the folder read-only; give it back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!f)
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace ventrolla::test
