// What the sound library shows the panel host besides the five operations the
// plug-ins import. Only the host build of the library exports these.
#pragma once

#if defined(_WIN32) && defined(SOUND_HOST_EXPORTS)
// The host's own build of the library (beside panelhost.exe) names these too.
#define SOUND_HOST_API __declspec(dllexport)
#elif defined(_WIN32)
#define SOUND_HOST_API
#else
#define SOUND_HOST_API __attribute__((visibility("default")))
#endif
