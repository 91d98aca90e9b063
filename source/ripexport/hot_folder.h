// The RIP's hot folder as an export and the tidy-up use it: opened once,
// so that every file they create, rename or remove there is in the folder
// opened, even when it is moved away meanwhile; and no name in it is
// followed as a link: what they read, publish or remove is a regular file
// of the folder itself.
#pragma once
#include <string>
#include <vector>

namespace plexant {

// The names of the entries of the folder open as fd ("." and ".." left
// out); none when it cannot be read.
std::vector<std::string> FolderEntryNames(int fd);

class HotFolder {
public:
    // Opens the folder at path; a path that is a link to a folder is the
    // folder the user chose. IsOpen says whether it could be opened.
    explicit HotFolder(const std::string& path);
    ~HotFolder();
    HotFolder(const HotFolder&) = delete;
    HotFolder& operator=(const HotFolder&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why it could not be opened (an errno), 0 when it is open.
    int OpenError() const { return error_; }
    const std::string& Path() const { return path_; }
    // The path of a file of the folder, for messages.
    std::string PathOf(const std::string& name) const;

    // The names of the regular files of the folder; none when it cannot be read.
    std::vector<std::string> RegularFiles() const;
    // Whether the folder holds anything of that name.
    bool Has(const std::string& name) const;
    // Creates the file of that name, which must not be there yet, for
    // writing (0644): its descriptor, or -1 with errno (EEXIST: it is there).
    int CreateExclusive(const std::string& name) const;
    // Creates a file named prefix and six random characters, as
    // CreateExclusive; *name is its name.
    int CreateUnique(const std::string& prefix, std::string* name) const;
    // Makes the file name holding bytes, synced, only where nothing of that
    // name is, so that it never appears without them: written under a draft
    // name (draftPrefix and six random characters) and linked to its name;
    // where the file system has no hard links, created exclusively and then
    // written. 0, or the errno (EEXIST when the name is taken).
    int CreateWhole(const std::string& name, const std::string& bytes, const std::string& draftPrefix) const;
    // Opens a regular file of the folder for reading; -1 for anything else.
    int OpenRegular(const std::string& name) const;
    // At most limit bytes of a regular file of the folder; false when it
    // is none or cannot be read.
    bool ReadSmallFile(const std::string& name, size_t limit, std::string* bytes) const;
    // Renames from to to, never over anything of to's name: 0, or the errno
    // (EEXIST when the name is taken). Where the file system cannot rename
    // so, a hard link and the removal of the old name do the same; where it
    // has no hard links either, the name is looked at first.
    int RenameWithoutReplacing(const std::string& from, const std::string& to) const;
    // Removes the file of that name (a folder of that name stays).
    void Remove(const std::string& name) const;

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};

}  // namespace plexant
