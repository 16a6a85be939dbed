#include "measurement/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ventrolla {

namespace {

std::string Describe(const std::string& what, const std::string& path, int err)
{
    return what + " \"" + path + "\": " + std::strerror(err);
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, std::string& error, size_t limit)
{
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = Describe("Soubor nelze otevřít", path, errno);
        return false;
    }
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        std::fclose(f);
        error = Describe("Soubor nelze přečíst", path, err ? err : EINVAL);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    const size_t wanted = size < limit ? size : limit;
    try {
        out.resize(wanted);
    } catch (const std::bad_alloc&) {
        std::fclose(f);
        error = Describe("Soubor je příliš velký", path, ENOMEM);
        return false;
    }
    size_t got = 0;
    while (got < wanted) {
        const size_t n = std::fread(out.data() + got, 1, wanted - got, f);
        if (n == 0)
            break;
        got += n;
    }
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        out.clear();
        error = Describe("Soubor nelze přečíst", path, err ? err : EIO);
        return false;
    }
    out.resize(got);  // the file may have shrunk meanwhile
    return true;
}

bool WriteFileSafely(const std::string& path, const std::function<bool(const ByteSink&)>& produce,
                     std::string& error)
{
    std::string tmp = path + ".XXXXXX";
    const int fd = mkstemp(tmp.data());
    if (fd < 0) {
        error = Describe("Soubor nelze zapsat", path, errno);
        return false;
    }
    // mkstemp creates 0600; give the file the usual permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);

    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        const int err = errno;
        close(fd);
        unlink(tmp.c_str());
        error = Describe("Soubor nelze zapsat", path, err);
        return false;
    }
    int writeErr = 0;
    const ByteSink sink = [&](const void* data, size_t size) {
        if (writeErr)
            return false;
        if (size && std::fwrite(data, 1, size, f) != size)
            writeErr = errno ? errno : EIO;
        return writeErr == 0;
    };
    const bool produced = produce(sink);
    if (std::fflush(f) != 0 && !writeErr)
        writeErr = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !writeErr)
        writeErr = errno ? errno : EIO;
    if (!produced || writeErr) {
        unlink(tmp.c_str());
        error = Describe("Soubor nelze zapsat", path, writeErr ? writeErr : EIO);
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        unlink(tmp.c_str());
        error = Describe("Soubor nelze zapsat", path, err);
        return false;
    }
    return true;
}

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    return WriteFileSafely(path, [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); }, error);
}

}  // namespace ventrolla
