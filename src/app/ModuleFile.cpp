#include "app/ModuleFile.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace ventrolla {

namespace {

bool ReadAt(int fd, void* out, size_t size, uint64_t offset)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, static_cast<char*>(out) + got, size - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

// offset + count * entry within size, without overflow.
bool Within(uint64_t offset, uint64_t count, uint64_t entry, uint64_t size)
{
    if (offset > size)
        return false;
    return entry == 0 || count <= (size - offset) / entry;
}

bool WholeSharedObject(int fd, uint64_t size)
{
    Elf64_Ehdr header {};
    if (size < sizeof header || !ReadAt(fd, &header, sizeof header, 0))
        return false;
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_ident[EI_DATA] != ELFDATA2LSB || header.e_type != ET_DYN)
        return false;
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        !Within(header.e_phoff, header.e_phnum, sizeof(Elf64_Phdr), size))
        return false;
    if (header.e_shnum != 0 &&
        (header.e_shentsize != sizeof(Elf64_Shdr) || !Within(header.e_shoff, header.e_shnum, sizeof(Elf64_Shdr), size)))
        return false;
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!ReadAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return false;
    for (const Elf64_Phdr& s : segments)
        if (s.p_type != PT_NULL && !Within(s.p_offset, 1, s.p_filesz, size))
            return false;
    return true;
}

}  // namespace

std::string ModuleFileProblem(const std::string& path)
{
    // Without blocking: a FIFO opens at once and is then refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::strerror(errno);
    struct stat st {};
    std::string problem;
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        problem = kModuleNotAPlainFile;
    else if (!WholeSharedObject(fd, static_cast<uint64_t>(st.st_size)))
        problem = kModuleIncomplete;
    ::close(fd);
    return problem;
}

}  // namespace ventrolla
