// A slow medium: a read-only view of a folder through FUSE whose reads are held to a given rate,
// as a network share or a USB stick delivers a file. Files may be mapped into memory (the kernel
// reads the pages through the same throttled reads), which Wine needs to run a program from it.
//   slow-medium FOLDER MOUNTPOINT BYTES_PER_SECOND [fuse options...]
#define FUSE_USE_VERSION 31

#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <dirent.h>

static const char* source;
static double bytesPerSecond;
static pthread_mutex_t clock_lock = PTHREAD_MUTEX_INITIALIZER;
// The moment the medium has delivered everything asked of it so far.
static double busyUntil;

static double Now(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

// Every read waits its turn and its bytes' time on the one medium.
static void Deliver(size_t bytes)
{
    pthread_mutex_lock(&clock_lock);
    const double now = Now();
    const double start = busyUntil > now ? busyUntil : now;
    busyUntil = start + (double)bytes / bytesPerSecond;
    const double until = busyUntil;
    pthread_mutex_unlock(&clock_lock);
    const double wait = until - Now();
    if (wait > 0)
    {
        struct timespec pause = { (time_t)wait, (long)((wait - (double)(time_t)wait) * 1e9) };
        nanosleep(&pause, NULL);
    }
}

static int Source(const char* path, char* full)
{
    return snprintf(full, PATH_MAX, "%s%s", source, path) < PATH_MAX ? 0 : -ENAMETOOLONG;
}

static int GetAttributes(const char* path, struct stat* attributes, struct fuse_file_info* file)
{
    (void)file;
    char full[PATH_MAX];
    if (Source(path, full) != 0)
        return -ENAMETOOLONG;
    if (lstat(full, attributes) != 0)
        return -errno;
    attributes->st_mode &= ~(S_IWUSR | S_IWGRP | S_IWOTH);
    return 0;
}

static int ReadFolder(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                      struct fuse_file_info* file, enum fuse_readdir_flags flags)
{
    (void)offset, (void)file, (void)flags;
    char full[PATH_MAX];
    if (Source(path, full) != 0)
        return -ENAMETOOLONG;
    DIR* folder = opendir(full);
    if (folder == NULL)
        return -errno;
    for (struct dirent* entry = readdir(folder); entry != NULL; entry = readdir(folder))
        fill(buffer, entry->d_name, NULL, 0, 0);
    closedir(folder);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* file)
{
    if ((file->flags & O_ACCMODE) != O_RDONLY)
        return -EROFS;
    char full[PATH_MAX];
    if (Source(path, full) != 0)
        return -ENAMETOOLONG;
    const int handle = open(full, O_RDONLY);
    if (handle < 0)
        return -errno;
    file->fh = (uint64_t)handle;
    // What one open read stays in memory for the next, as the program mapped and the check reading
    // it share the pages; a file under a new name is read from the medium again.
    file->keep_cache = 1;
    return 0;
}

static int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* file)
{
    (void)path;
    const ssize_t read = pread((int)file->fh, buffer, size, offset);
    if (read < 0)
        return -errno;
    Deliver((size_t)read);
    return (int)read;
}

static int Release(const char* path, struct fuse_file_info* file)
{
    (void)path;
    close((int)file->fh);
    return 0;
}

static const struct fuse_operations operations = {
    .getattr = GetAttributes,
    .readdir = ReadFolder,
    .open = Open,
    .read = Read,
    .release = Release,
};

int main(int argc, char** argv)
{
    if (argc < 4 || atof(argv[3]) <= 0)
    {
        fprintf(stderr, "usage: slow-medium FOLDER MOUNTPOINT BYTES_PER_SECOND [fuse options...]\n");
        return 2;
    }
    static char folder[PATH_MAX];
    if (realpath(argv[1], folder) == NULL)
    {
        perror(argv[1]);
        return 2;
    }
    source = folder;
    bytesPerSecond = atof(argv[3]);
    char* arguments[32];
    int count = 0;
    arguments[count++] = argv[0];
    arguments[count++] = argv[2];
    arguments[count++] = "-o";
    arguments[count++] = "ro,default_permissions";
    for (int i = 4; i < argc && count < 31; ++i)
        arguments[count++] = argv[i];
    arguments[count] = NULL;
    return fuse_main(count, arguments, &operations, NULL);
}
