// The audio-buffer operations on the platform's DirectSound, for the Windows
// build of the module: each call is the DirectSound call of the same name,
// with its result reduced to the interface's results.
#include "sim/audio_buffers.h"

#include <windows.h>
#include <dsound.h>

namespace {

// The handles are the DirectSound pointers themselves under another type, with no wrapper object,
// so only pointers obtained from these functions may be passed in.
IDirectSound* device_of(AudioDevice* d) { return reinterpret_cast<IDirectSound*>(d); }
IDirectSoundBuffer* buffer_of(AudioBuffer* b) { return reinterpret_cast<IDirectSoundBuffer*>(b); }

AudioResult result(HRESULT hr) {
    // Any success code counts as OK, not just S_OK. A lost buffer keeps its own result, because
    // the caller can answer it with a restore.
    if (SUCCEEDED(hr)) return AUDIO_OK;
    if (hr == DSERR_BUFFERLOST) return AUDIO_BUFFER_LOST;
    if (hr == E_NOINTERFACE) return AUDIO_NO_INTERFACE;
    return AUDIO_FAILED;
}

}  // namespace

AudioResult SIM_CALL audio_device_create(AudioDevice** device) {
    if (!device) return AUDIO_FAILED;
    IDirectSound* ds = nullptr;
    // The null device identifier selects the default playback device.
    const HRESULT hr = DirectSoundCreate(nullptr, &ds, nullptr);
    *device = SUCCEEDED(hr) ? reinterpret_cast<AudioDevice*>(ds) : nullptr;
    return result(hr);
}

AudioResult SIM_CALL audio_device_set_cooperative_level(AudioDevice* device, void* window, uint32_t level) {
    // Normal is the one level accepted; any other is refused without reaching DirectSound.
    if (!device || level != AUDIO_COOPERATIVE_NORMAL) return AUDIO_FAILED;
    return result(device_of(device)->SetCooperativeLevel(static_cast<HWND>(window), DSSCL_NORMAL));
}

// The output is cleared before the other checks, so it is null after any failure that follows.
AudioResult SIM_CALL audio_device_create_buffer(AudioDevice* device, const AudioBufferDesc* desc, AudioBuffer** buffer) {
    if (!buffer) return AUDIO_FAILED;
    *buffer = nullptr;
    if (!device || !desc || !desc->format) return AUDIO_FAILED;
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    // The flags go through untranslated, so they must already have DirectSound's bit values;
    // likewise the format record must be laid out as a WAVEFORMATEX.
    d.dwFlags = desc->flags;
    d.dwBufferBytes = desc->buffer_bytes;
    d.lpwfxFormat = reinterpret_cast<WAVEFORMATEX*>(desc->format);
    IDirectSoundBuffer* b = nullptr;
    const HRESULT hr = device_of(device)->CreateSoundBuffer(&d, &b, nullptr);
    if (SUCCEEDED(hr)) *buffer = reinterpret_cast<AudioBuffer*>(b);
    return result(hr);
}

AudioResult SIM_CALL audio_device_duplicate_buffer(AudioDevice* device, AudioBuffer* original, AudioBuffer** duplicate) {
    if (!duplicate) return AUDIO_FAILED;
    *duplicate = nullptr;
    if (!device || !original) return AUDIO_FAILED;
    IDirectSoundBuffer* b = nullptr;
    // A duplicate shares the sample memory of its original, so writing to one changes what both
    // play, while each keeps its own play position.
    const HRESULT hr = device_of(device)->DuplicateSoundBuffer(buffer_of(original), &b);
    if (SUCCEEDED(hr)) *duplicate = reinterpret_cast<AudioBuffer*>(b);
    return result(hr);
}

// Returns the remaining reference count, or 0 for a null device.
uint32_t SIM_CALL audio_device_release(AudioDevice* device) { return device ? device_of(device)->Release() : 0; }

AudioResult SIM_CALL audio_buffer_query_3d(AudioBuffer* buffer, AudioBuffer3D** buffer_3d) {
    if (!buffer_3d) return AUDIO_FAILED;
    *buffer_3d = nullptr;
    if (!buffer) return AUDIO_FAILED;
    void* p = nullptr;
    // Success adds a reference, which must be given back through audio_buffer_3d_release, apart
    // from the buffer's own release. DirectSound offers this interface only on buffers created
    // with 3D control.
    const HRESULT hr = buffer_of(buffer)->QueryInterface(IID_IDirectSound3DBuffer, &p);
    if (SUCCEEDED(hr)) *buffer_3d = static_cast<AudioBuffer3D*>(p);
    return result(hr);
}

uint32_t SIM_CALL audio_buffer_3d_release(AudioBuffer3D* buffer_3d) {
    return buffer_3d ? reinterpret_cast<IDirectSound3DBuffer*>(buffer_3d)->Release() : 0;
}

AudioResult SIM_CALL audio_buffer_lock(AudioBuffer* buffer, uint32_t offset, uint32_t bytes, void** part_1,
                                       uint32_t* bytes_1, void** part_2, uint32_t* bytes_2, uint32_t flags) {
    if (!buffer || !part_1 || !bytes_1) return AUDIO_FAILED;
    // DWORD is a different type from uint32_t, so Lock fills these locals and the values are
    // copied out afterwards.
    DWORD n1 = 0, n2 = 0;
    // The buffer is circular, so a range may come back in two parts: 300 bytes from offset 800 of
    // a 1000-byte buffer give 200 bytes at the end and 100 at the start.
    const HRESULT hr = buffer_of(buffer)->Lock(offset, bytes, part_1, &n1, part_2, part_2 ? &n2 : nullptr, flags);
    *bytes_1 = SUCCEEDED(hr) ? n1 : 0;
    if (bytes_2) *bytes_2 = SUCCEEDED(hr) ? n2 : 0;
    return result(hr);
}

AudioResult SIM_CALL audio_buffer_unlock(AudioBuffer* buffer, void* part_1, uint32_t bytes_1, void* part_2, uint32_t bytes_2) {
    if (!buffer) return AUDIO_FAILED;
    // Expects the pointers that the lock returned, with the number of bytes actually written to
    // each part.
    return result(buffer_of(buffer)->Unlock(part_1, bytes_1, part_2, bytes_2));
}

AudioResult SIM_CALL audio_buffer_get_status(AudioBuffer* buffer, uint32_t* status) {
    if (!status) return AUDIO_FAILED;
    *status = 0;
    if (!buffer) return AUDIO_FAILED;
    DWORD s = 0;
    const HRESULT hr = buffer_of(buffer)->GetStatus(&s);
    if (SUCCEEDED(hr)) {
        // Translated bit by bit, so the interface's values need not equal DirectSound's. Other
        // status bits are dropped, and a failed call leaves the status at 0.
        if (s & DSBSTATUS_PLAYING) *status |= AUDIO_STATUS_PLAYING;
        if (s & DSBSTATUS_BUFFERLOST) *status |= AUDIO_STATUS_BUFFER_LOST;
        if (s & DSBSTATUS_LOOPING) *status |= AUDIO_STATUS_LOOPING;
    }
    return result(hr);
}

AudioResult SIM_CALL audio_buffer_restore(AudioBuffer* buffer) {
    // Restoring brings back the memory, not its contents; the samples have to be written again
    // before playing.
    return buffer ? result(buffer_of(buffer)->Restore()) : AUDIO_FAILED;
}

AudioResult SIM_CALL audio_buffer_play(AudioBuffer* buffer, uint32_t reserved, uint32_t priority, uint32_t flags) {
    if (!buffer) return AUDIO_FAILED;
    // Only the looping flag is passed on. Playback starts at the current position, so a replay
    // from the beginning needs audio_buffer_set_position first.
    return result(buffer_of(buffer)->Play(reserved, priority, (flags & AUDIO_PLAY_LOOPING) ? DSBPLAY_LOOPING : 0));
}

// Stopping leaves the position where it is, so a later play resumes from there.
AudioResult SIM_CALL audio_buffer_stop(AudioBuffer* buffer) { return buffer ? result(buffer_of(buffer)->Stop()) : AUDIO_FAILED; }

AudioResult SIM_CALL audio_buffer_set_position(AudioBuffer* buffer, uint32_t position) {
    // The position is an offset in bytes, not in samples or frames.
    return buffer ? result(buffer_of(buffer)->SetCurrentPosition(position)) : AUDIO_FAILED;
}

uint32_t SIM_CALL audio_buffer_release(AudioBuffer* buffer) { return buffer ? buffer_of(buffer)->Release() : 0; }
