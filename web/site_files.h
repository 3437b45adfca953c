// The site's files as design_page writes them: read and written whole, the build's name made
// from their contents, and each build-named file (script, style, core) asked for by that name,
// so that no copy a browser holds from an earlier build (in memory, say) stands in for it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace site_files {

// A file's bytes; a file that cannot be read ends the program, saying which.
std::string Read(const std::filesystem::path& file);
// Writes a file whole, its folder made first; a failure ends the program, saying which.
void Write(const std::filesystem::path& file, std::string_view text);
// Copies a file; a failure ends the program, saying which.
void Copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Every file under `folder`, by its path from there with '/' between folders, in byte order.
std::vector<std::string> FilesIn(const std::filesystem::path& folder);

// A name for a build, from every file's path and bytes: 16 hexadecimal digits (FNV-1a, 64
// bits; it tells builds apart, it guards against no one).
std::string BuildName(const std::map<std::string, std::string>& files);

// Whether the site's browser asks for this file by the build's name: the scripts, styles and
// core at the top of the site, but for the service worker, whose name must stay.
bool BuildNamed(std::string_view file);
// The file's name as the page asks for it: "Core.js?<build>" for a build-named one.
std::string Named(std::string_view file, std::string_view build);

// A script with each import of a module beside it (import … from "./Core.js";) made by the
// build's name.
std::string WithNamedImports(std::string_view script, std::string_view build);
// Whether a script is a module that exports what another imports.
bool Exports(std::string_view script);

// The texts as the items of a JavaScript array: "a", "b" (quotes and backslashes escaped).
std::string JsStrings(const std::vector<std::string>& texts);

// A template with each @NAME@ replaced by its value; a name the template has and `values`
// has not ends the program.
std::string Filled(std::string_view text, const std::map<std::string, std::string>& values);

}  // namespace site_files
