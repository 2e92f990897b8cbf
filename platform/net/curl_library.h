// libcurl, loaded the first time the game sends a request. Linking it would load it and its
// TLS libraries (several megabytes once they have set themselves up) into every run, also
// the many that never go online. Desktop builds only.
#pragma once

#include <curl/curl.h>

#include <string>

namespace net {

// The libcurl functions the transport calls.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    void (*global_cleanup)();
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

// Loads libcurl once (it then stays loaded); null, with the reason in `why`, when it cannot
// be found or lacks a function.
const CurlLibrary* LoadCurl(std::string* why);

}  // namespace net
