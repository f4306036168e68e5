// A folder a scenario makes in the prefix, removed with what it holds when the scenario ends.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TestFolder {
 public:
  explicit TestFolder(std::string path) : path_(std::move(path)) {
    CreateDirectoryA(path_.c_str(), nullptr);
  }
  ~TestFolder() {
    for (auto name = made_.rbegin(); name != made_.rend(); ++name) {
      const std::string path = path_ + "\\" + *name;
      if (!RemoveDirectoryA(path.c_str())) DeleteFileA(path.c_str());
    }
    RemoveDirectoryA(path_.c_str());
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::string& Path() const { return path_; }

  // An empty file `name` inside the folder.
  bool AddFile(const std::string& name) {
    const HANDLE file = CreateFileA((path_ + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    made_.push_back(name);
    return true;
  }

  // A folder `name` inside the folder.
  bool AddSubfolder(const std::string& name) {
    if (!CreateDirectoryA((path_ + "\\" + name).c_str(), nullptr)) return false;
    made_.push_back(name);
    return true;
  }

 private:
  std::string path_;
  std::vector<std::string> made_;
};
