#include "MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<const TMappedFile> TMappedFile::Open(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info {};
    void* data = MAP_FAILED;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    ::close(descriptor);
    if (data == MAP_FAILED)
        return nullptr;
    return std::shared_ptr<const TMappedFile>(
        new TMappedFile(static_cast<const uint8_t*>(data), static_cast<size_t>(info.st_size)));
}

TMappedFile::~TMappedFile()
{
    ::munmap(const_cast<uint8_t*>(data_), size_);
}
