// The store's programming interface as the workshop plug-in sees it, served
// here by a stand-in library (libsteam_api.so, storeapi.cpp) that talks to
// the stand-in store service (storeservice.cpp) over a Unix-domain socket
// named by the environment setting VRN6_STORE_SOCKET. It offers the calls,
// the interface version and the two call-result types the plug-in uses, and
// nothing more. Neither this library nor the service links the game.
#pragma once

#include <cstdint>

using AppId_t = uint32_t;
using PublishedFileId_t = uint64_t;
using UGCUpdateHandle_t = uint64_t;
using SteamAPICall_t = uint64_t;

// Store result codes the plug-in relies on; every other code is passed on.
enum EResult : int {
    k_EResultOK = 1,
    k_EResultFail = 2,
    k_EResultNoConnection = 3,
    k_EResultFileNotFound = 9,
};

enum ESteamAPIInitResult : int {
    k_ESteamAPIInitResult_OK = 0,
    k_ESteamAPIInitResult_FailedGeneric = 1,
    k_ESteamAPIInitResult_NoSteamClient = 2,
};

enum EWorkshopFileType : int { k_EWorkshopFileTypeCommunity = 0 };

enum ERemoteStoragePublishedFileVisibility : int {
    k_ERemoteStoragePublishedFileVisibilityPublic = 0,
    k_ERemoteStoragePublishedFileVisibilityFriendsOnly = 1,
    k_ERemoteStoragePublishedFileVisibilityPrivate = 2,
};

enum EItemUpdateStatus : int {
    k_EItemUpdateStatusInvalid = 0,
    k_EItemUpdateStatusPreparingConfig = 1,
    k_EItemUpdateStatusPreparingContent = 2,
    k_EItemUpdateStatusUploadingContent = 3,
    k_EItemUpdateStatusUploadingPreviewFile = 4,
    k_EItemUpdateStatusCommittingChanges = 5,
};

// The two results the store delivers later, inside SteamAPI_RunCallbacks.
struct CreateItemResult_t {
    static constexpr int k_iCallback = 3403;
    EResult result;
    PublishedFileId_t fileid;
    bool needslegal;  // the user must accept the workshop legal agreement
};

struct SubmitItemUpdateResult_t {
    static constexpr int k_iCallback = 3404;
    EResult result;
    bool needslegal;
    PublishedFileId_t fileid;
};

#define STEAMUGC_INTERFACE_VERSION "STEAMUGC_INTERFACE_VERSION018"

// The user-generated-content interface.
class ISteamUGC {
public:
    virtual SteamAPICall_t CreateItem(AppId_t app, EWorkshopFileType type) = 0;
    virtual UGCUpdateHandle_t StartItemUpdate(AppId_t app, PublishedFileId_t id) = 0;
    virtual bool SetItemTitle(UGCUpdateHandle_t h, const char *title) = 0;
    virtual bool SetItemDescription(UGCUpdateHandle_t h, const char *description) = 0;
    virtual bool SetItemVisibility(UGCUpdateHandle_t h, ERemoteStoragePublishedFileVisibility v) = 0;
    virtual bool SetItemContent(UGCUpdateHandle_t h, const char *folder) = 0;
    virtual bool SetItemPreview(UGCUpdateHandle_t h, const char *file) = 0;
    virtual SteamAPICall_t SubmitItemUpdate(UGCUpdateHandle_t h, const char *note) = 0;
    virtual EItemUpdateStatus GetItemUpdateProgress(UGCUpdateHandle_t h, uint64_t *processed, uint64_t *total) = 0;
    virtual uint32_t GetNumSubscribedItems() = 0;
    virtual uint32_t GetSubscribedItems(PublishedFileId_t *ids, uint32_t max) = 0;
    virtual bool GetItemInstallInfo(PublishedFileId_t id, uint64_t *size, char *folder, uint32_t foldersize,
                                    uint32_t *timestamp) = 0;

protected:
    ~ISteamUGC() = default;
};

// What a pending call's result is handed to; CCallResult below is the only
// kind the plug-in makes.
class CCallbackBase {
public:
    virtual void Run(const void *result, bool iofailure) = 0;

protected:
    ~CCallbackBase() = default;
};

#define S_API extern "C" __attribute__((visibility("default")))

S_API ESteamAPIInitResult SteamAPI_InitEx(char *errmsg);
S_API void SteamAPI_RunCallbacks();
S_API void SteamAPI_Shutdown();
// The interface of that version; null when the library offers no such one
// or the API is not started.
S_API void *SteamAPI_FindInterface(const char *version);
// Binds a pending call to its receiver, which must expect results of that
// kind; a call of another kind is refused (never delivered).
S_API void SteamAPI_RegisterCallResult(CCallbackBase *receiver, SteamAPICall_t call, int kind);
S_API void SteamAPI_UnregisterCallResult(CCallbackBase *receiver, SteamAPICall_t call);

inline bool SteamAPI_Init() { return SteamAPI_InitEx(nullptr) == k_ESteamAPIInitResult_OK; }
inline ISteamUGC *SteamUGC() { return static_cast<ISteamUGC *>(SteamAPI_FindInterface(STEAMUGC_INTERFACE_VERSION)); }

// A pending call's result delivered to a member function of T; destroying
// it, or binding another call, cancels the one still pending.
template <class T, class P>
class CCallResult : public CCallbackBase {
public:
    using func_t = void (T::*)(P *, bool);
    CCallResult() = default;
    CCallResult(const CCallResult &) = delete;
    CCallResult &operator=(const CCallResult &) = delete;
    ~CCallResult() { Cancel(); }

    void Set(SteamAPICall_t call, T *obj, func_t f)
    {
        Cancel();
        call_ = call;
        obj_ = obj;
        func_ = f;
        if (call_) SteamAPI_RegisterCallResult(this, call_, P::k_iCallback);
    }
    bool IsActive() const { return call_ != 0; }
    void Cancel()
    {
        if (call_) SteamAPI_UnregisterCallResult(this, call_);
        call_ = 0;
    }
    void Run(const void *result, bool iofailure) override
    {
        call_ = 0;
        if (obj_ && func_) (obj_->*func_)(static_cast<P *>(const_cast<void *>(result)), iofailure);
    }

private:
    SteamAPICall_t call_ = 0;
    T *obj_ = nullptr;
    func_t func_ = nullptr;
};
