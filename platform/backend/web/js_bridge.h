// The page's side of the browser backend: functions written in JavaScript
// (page/library_spaceshooter.js) that the C++ backend calls. Texts are UTF-8, NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// The preferences store in IndexedDB (page/store.js). `type`: 0 int, 1 float, 2 text.
// Each calls web_store_take() once per record the page read before the game started.
void web_store_read_all();
void web_store_put_int(const char* key, int32_t value);
void web_store_put_float(const char* key, float value);
void web_store_put_text(const char* key, const char* value);
void web_store_clear();
// Where the page keeps writes: 2 IndexedDB, 1 localStorage only, 0 nowhere (memory only).
int web_store_keeping();
// The device's secret for the online login, kept in IndexedDB beside the store; empty when
// none was kept yet. The returned text is the caller's to free().
char* web_device_secret();
void web_keep_device_secret(const char* secret);
// The display name this device last logged in with (kept beside the secret); same rules.
char* web_social_name();
void web_keep_social_name(const char* name);

// The kept runs in IndexedDB (page/runs.js): named files of bytes. web_runs_read_all() calls
// web_runs_take() once per file the page read before the game started; a put replaces a file
// whole. The changes made in one call of the game into the page commit together.
void web_runs_read_all();
void web_runs_put(const char* name, const uint8_t* bytes, size_t length);
void web_runs_remove(const char* name);

// fetch(): the answer comes back through web_http_done() with the same id.
void web_http_send(int id, const char* method, const char* url, const char* headersJson,
                   const uint8_t* body, size_t bodyLength);
// The page's own address (scheme, host and port: "http://192.168.1.20:8080"); the caller
// frees it.
char* web_online_base_url();
// The board's settings the page's server gave (page/online.js) as JSON with the keys webURL,
// privateCode and publicCode; empty without them. Given once; the caller frees it.
char* web_online_settings();

// Sound: a Web Audio output that pulls from web_audio_fill(); starts suspended until the
// first tap of the player (browsers allow sound only after one).
int web_audio_open(int sampleRate);
void web_audio_resume();
void web_audio_suspend();

// The page around the canvas.
void web_show_start_prompt(int waiting);  // "Tap to play" shown (1) or taken away (0)
void web_set_icon(const char* pngPath);   // the tab's icon from a PNG in the file system
void web_vibrate(int milliseconds);
void web_open_url(const char* url);
void web_report_first_frame(double milliseconds);
// out[0..3]: the page's safe-area margins (left, top, right, bottom) in CSS pixels; out[4]: 1
// on a touch screen, else 0.
void web_page_shape(double* out);
}
