/*
 * Opens the shared libcurl at run time and fills a table of function pointers from it. LoadCurl
 * runs Load on its first call and keeps the result, success or failure, for the rest of the run;
 * an empty error text is what marks the table as usable.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

namespace net {

namespace {

struct Loaded {
    CurlLibrary library{};
    std::string error;  // empty once loaded
};

// Casts the symbol to the slot's own type, so the slot must match libcurl's declaration of that
// function.
template <typename F>
bool Find(void* handle, const char* name, F& slot, std::string& error) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot) error = std::string("libcurl has no ") + name;
    return slot != nullptr;
}

Loaded Load() {
    Loaded l;
    // RTLD_NOW resolves everything here, so a library with unresolved functions fails now and not
    // in the middle of a request.
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        l.error = std::string("the network library libcurl cannot be loaded: ") +
                  (why ? why : "not found");
        return l;
    }
    CurlLibrary& c = l.library;
    std::string& e = l.error;
    // The chain stops at the first missing function, so the error names that one.
    const bool all = Find(h, "curl_global_init", c.global_init, e) &&
                     Find(h, "curl_global_cleanup", c.global_cleanup, e) &&
                     Find(h, "curl_easy_init", c.easy_init, e) &&
                     Find(h, "curl_easy_cleanup", c.easy_cleanup, e) &&
                     Find(h, "curl_easy_setopt", c.easy_setopt, e) &&
                     Find(h, "curl_easy_getinfo", c.easy_getinfo, e) &&
                     Find(h, "curl_easy_strerror", c.easy_strerror, e) &&
                     Find(h, "curl_multi_init", c.multi_init, e) &&
                     Find(h, "curl_multi_cleanup", c.multi_cleanup, e) &&
                     Find(h, "curl_multi_add_handle", c.multi_add_handle, e) &&
                     Find(h, "curl_multi_remove_handle", c.multi_remove_handle, e) &&
                     Find(h, "curl_multi_perform", c.multi_perform, e) &&
                     Find(h, "curl_multi_info_read", c.multi_info_read, e) &&
                     Find(h, "curl_slist_append", c.slist_append, e) &&
                     Find(h, "curl_slist_free_all", c.slist_free_all, e);
    if (!all) dlclose(h);
    return l;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string* why) {
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        if (why) *why = loaded.error;
        return nullptr;
    }
    // Points into the static above, so callers may keep it and must not free it.
    return &loaded.library;
}

}  // namespace net
