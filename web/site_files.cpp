/*
 * Reads, writes and copies files whole, and rewrites scripts and templates in memory. BuildName
 * hashes a map of paths and bytes into a name, which Named and WithNamedImports then append to
 * file names as a query. BuildNamed chooses the files for Named; WithNamedImports goes by the form
 * of the import line instead. A failed write or copy, or a template name without a value, prints a
 * message and exits with 1, so callers have no error to check.
 */
#include "site_files.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace site_files {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const char* what, const fs::path& file) {
    std::fprintf(stderr, "design_page: cannot %s %s\n", what, file.c_str());
    std::exit(1);
}

bool StartsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// The size is tested first, since the subtraction would wrap for a shorter text and substr would
// throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) Fail("read", file);
    return std::move(text).str();
}

void Write(const fs::path& file, std::string_view text) {
    std::error_code error;
    // The error is left unread: if the folder could not be made, opening the file in it fails and
    // is reported below.
    fs::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // Flushed before the test, because an error met when the destructor empties the buffer would
    // go unseen.
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
        Fail("write", file);
}

void Copy(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    if (!fs::copy_file(from, to, fs::copy_options::overwrite_existing, error)) Fail("copy", from);
}

std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path().lexically_relative(folder).generic_string());
    }
    // Directory iteration has no set order; sorting gives the same list for the same files.
    std::sort(files.begin(), files.end());
    return files;
}

// The map is walked in key order, so the order of insertion does not change the name. Without the
// lengths, file "ab" holding "c" and file "a" holding "bc" would both feed in abc.
std::string BuildName(const std::map<std::string, std::string>& files) {
    std::uint64_t hash = 14695981039346656037u;
    const auto add = [&](std::string_view bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211u;
        // The length after the bytes, so that no two lists of files run together alike.
        for (std::uint64_t size = bytes.size(), k = 0; k < 8; ++k, size >>= 8)
            hash = (hash ^ (size & 0xff)) * 1099511628211u;
    };
    for (const auto& [file, bytes] : files) {
        add(file);
        add(bytes);
    }
    // 16 digits and the closing null; the format pads with zeros, so the length is fixed.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

bool BuildNamed(std::string_view file) {
    const bool top = file.find('/') == file.npos;
    return top && file != "service-worker.js" &&
           (EndsWith(file, ".js") || EndsWith(file, ".css") || EndsWith(file, ".wasm"));
}

std::string Named(std::string_view file, std::string_view build) {
    return BuildNamed(file) ? std::string(file) + "?" + std::string(build) : std::string(file);
}

std::string WithNamedImports(std::string_view script, std::string_view build) {
    std::string out;
    for (size_t at = 0; at < script.size();) {
        // A last line without a line break ends at the script's end. `at` then passes the size and
        // stops the loop, and no line break is added.
        const size_t end = std::min(script.find('\n', at), script.size());
        const std::string_view line = script.substr(at, end - at);
        const bool sibling = line.find(" from \"./") != line.npos;
        // Goes by whole lines: the import must start its line and end it with .js";. One split
        // over several lines, or followed by a space, passes unchanged.
        if (StartsWith(line, "import ") && sibling && EndsWith(line, ".js\";")) {
            // Drops the closing "; and puts it back after the query: "./Core.js"; becomes
            // "./Core.js?<build>";.
            out.append(line.substr(0, line.size() - 2)).append("?").append(build).append("\";");
        } else {
            out.append(line);
        }
        if (end < script.size()) out += '\n';
        at = end + 1;
    }
    return out;
}

// Counts `export ` only at the start of a line, so an indented one is not found.
bool Exports(std::string_view script) {
    return StartsWith(script, "export ") || script.find("\nexport ") != script.npos;
}

std::string JsStrings(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        // `out` is empty only before the first item, since even an empty text adds two quotes.
        out += out.empty() ? "\"" : ", \"";
        for (char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

// Values go straight to `out` and are not searched again, so an @ inside a value stays as it is.
std::string Filled(std::string_view text, const std::map<std::string, std::string>& values) {
    std::string out;
    size_t at = 0;
    for (size_t mark = text.find('@'); mark != text.npos; mark = text.find('@', at)) {
        const size_t end = text.find('@', mark + 1);
        const std::string_view name =
            end == text.npos ? std::string_view() : text.substr(mark + 1, end - mark - 1);
        const bool isName =
            !name.empty() && name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_") == name.npos;
        out.append(text.substr(at, mark - at));
        // Only this @ is copied, and the search resumes right after it, as the next @ may open a
        // real name: in "a@b @TITLE@" the first pair encloses "b ", which is no name, and TITLE is
        // still found.
        if (!isName) {
            out += '@';
            at = mark + 1;
            continue;
        }
        const auto value = values.find(std::string(name));
        if (value == values.end()) {
            std::fprintf(stderr, "design_page: the template's @%.*s@ has no value\n",
                         int(name.size()), name.data());
            std::exit(1);
        }
        out += value->second;
        at = end + 1;
    }
    return out + std::string(text.substr(at));
}

}  // namespace site_files
