// The workshop plug-in (wsbridge_osx): ten plain functions between the game
// and the workshop store. The game loads this library at run time, resolves
// the ten by name and never sees one of the store's types; the plug-in owns
// every piece of workshop state. Store calls that finish later deliver their
// results inside steam_runcallbacks, and the game polls the status exports.
// It links the store's API library found in its own folder and nothing of
// the game.
#include <cstdint>
#include <cstdio>

#include "plugin/standin/steam_api.h"

// Keeps one creation and one update at a time in plain globals, which the exports start and the
// game then polls. steam_startcreateitem and steam_updateitem reset a status to 0 and hand the
// call to ItemManagerClass; its On... handlers later run inside steam_runcallbacks and set the
// status to 1 or to a negative code. Without regular calls of steam_runcallbacks an accepted call
// stays at 0. steam_init has to succeed first: until then the status exports answer -1.
#define WSEXPORT extern "C" __attribute__((visibility("default")))

namespace {

// All zero when the library is loaded.
int steaminited = 0;
uint32_t myappid = 0;
// Kept after the submit, because steam_uploadprogress asks about this handle.
UGCUpdateHandle_t myuphandle = 0;
// 0 while the creation is running, 1 once it succeeded, the negated result code when it failed.
int createitemstatus = 0;
uint64_t mypfid = 0;
int createitemlegal = 0;
int updateitemstatus = 0;
int updateitemlegal = 0;

// Keeps a failure status below zero whichever sign the code has.
int absint(int v) { return v < 0 ? -v : v; }

class ItemManagerClass {
public:
    void createitem()
    {
        ISteamUGC *ugc = SteamUGC();
        const SteamAPICall_t call = ugc ? ugc->CreateItem(myappid, k_EWorkshopFileTypeCommunity) : 0;
        // A call the store could not even take is a creation that failed.
        if (!call) {
            // Goes through the same handler as a delivered result, so the failure shows in
            // createitemstatus at once, without waiting for steam_runcallbacks.
            CreateItemResult_t r{k_EResultNoConnection, 0, false};
            OnItemCreated(&r, true);
            return;
        }
        created.Set(call, this, &ItemManagerClass::OnItemCreated);
    }

    void submititemupdate(const char *note)
    {
        ISteamUGC *ugc = SteamUGC();
        const SteamAPICall_t call = ugc ? ugc->SubmitItemUpdate(myuphandle, note) : 0;
        if (!call) {
            // The flag comes before the id here, the other way round than in CreateItemResult_t.
            SubmitItemUpdateResult_t r{k_EResultNoConnection, false, 0};
            OnItemUpdated(&r, true);
            return;
        }
        updated.Set(call, this, &ItemManagerClass::OnItemUpdated);
    }

    // The second argument can be ignored: where it is true, the result already holds
    // k_EResultNoConnection.
    void OnItemCreated(CreateItemResult_t *r, bool)
    {
        if (r->result == k_EResultOK) {
            createitemstatus = 1;
        } else {
            std::printf("onitemcreated: fail %d\n", static_cast<int>(r->result));
            std::fflush(stdout);
            createitemstatus = -absint(static_cast<int>(r->result));
        }
        mypfid = r->fileid;
        createitemlegal = r->needslegal ? 1 : 0;
    }

    void OnItemUpdated(SubmitItemUpdateResult_t *r, bool)
    {
        if (r->result == k_EResultOK) {
            updateitemstatus = 1;
        } else if (r->result == k_EResultFileNotFound) {
            // A missing file has its own line in the log and the fixed status -9.
            std::printf("onitemupdated: FileNotFound\n");
            updateitemstatus = -9;
        } else {
            std::printf("onitemupdated: fail %d\n", static_cast<int>(r->result));
            updateitemstatus = -absint(static_cast<int>(r->result));
        }
        std::fflush(stdout);
        updateitemlegal = r->needslegal ? 1 : 0;
    }

private:
    CCallResult<ItemManagerClass, CreateItemResult_t> created;
    CCallResult<ItemManagerClass, SubmitItemUpdateResult_t> updated;
};

ItemManagerClass itemmanager;

// The game's visibility (0 private, 1 friends, 2 and above public) as the
// store counts it.
ERemoteStoragePublishedFileVisibility storevisibility(int v)
{
    // The two scales run in opposite directions, so the value cannot be cast. Negative values end
    // up as private.
    if (v == 1) return k_ERemoteStoragePublishedFileVisibilityFriendsOnly;
    if (v >= 2) return k_ERemoteStoragePublishedFileVisibilityPublic;
    return k_ERemoteStoragePublishedFileVisibilityPrivate;
}

// Returns the code it was given, so that a caller can log and leave in one statement.
int failed(const char *line, int code)
{
    std::printf("%s", line);
    std::fflush(stdout);
    return code;
}

}  // namespace

WSEXPORT int steam_init(int appid)
{
    if (!SteamAPI_Init()) return failed("Steam init failed\n", 0);
    myappid = static_cast<uint32_t>(appid);
    steaminited = 1;
    return 1;
}

WSEXPORT void steam_deinit()
{
    if (!steaminited) return;
    SteamAPI_Shutdown();
    steaminited = 0;
}

WSEXPORT void steam_runcallbacks()
{
    if (steaminited) SteamAPI_RunCallbacks();
}

WSEXPORT void steam_startcreateitem()
{
    if (!steaminited) return;
    // Has to come before createitem, which may fail at once and set the status itself; a later
    // reset would erase that failure.
    createitemstatus = 0;
    createitemlegal = 0;
    mypfid = 0;
    itemmanager.createitem();
}

WSEXPORT int steam_createitemstatus(int *legal, uint64_t *id)
{
    if (!steaminited) return -1;
    if (legal) *legal = createitemlegal;
    if (id) *id = mypfid;
    return createitemstatus;
}

// Returns 1 once the setters were accepted, and -10 to -14 to name the one that failed. The
// outcome of the submit, even an immediate failure, shows in steam_updateitemstatus.
WSEXPORT int steam_updateitem(uint64_t id, const char *title, const char *description, int visibility,
                              const char *folder, const char *preview, const char *note)
{
    updateitemstatus = 0;
    updateitemlegal = 0;
    ISteamUGC *ugc = SteamUGC();
    if (!ugc) return failed("SetItemTitle failed\n", -10);
    // The handle is not tested here: a refused start gives 0, for which the store service has no
    // draft, so SetItemTitle fails and -10 is returned.
    myuphandle = ugc->StartItemUpdate(myappid, id);
    if (!ugc->SetItemTitle(myuphandle, title)) return failed("SetItemTitle failed\n", -10);
    if (!ugc->SetItemDescription(myuphandle, description)) return failed("SetItemDescription failed\n", -11);
    if (!ugc->SetItemVisibility(myuphandle, storevisibility(visibility)))
        return failed("SetItemVisibility failed\n", -12);
    if (!ugc->SetItemContent(myuphandle, folder)) return failed("SetItemContent failed\n", -13);
    if (!ugc->SetItemPreview(myuphandle, preview)) return failed("SetItemPreview failed\n", -14);
    itemmanager.submititemupdate(note);
    return 1;
}

WSEXPORT int steam_updateitemstatus(int *legal)
{
    if (!steaminited) return -1;
    if (legal) *legal = updateitemlegal;
    return updateitemstatus;
}

// The return value is one above the store's state for the cases listed, 1 meaning that no update
// is known. The upload of the content itself comes out of the default as 0, and the two byte
// counts tell how far it has got.
WSEXPORT int steam_uploadprogress(uint64_t *processed, uint64_t *total)
{
    if (!steaminited) return 0;
    ISteamUGC *ugc = SteamUGC();
    uint64_t done = 0, all = 0;
    const EItemUpdateStatus st = ugc ? ugc->GetItemUpdateProgress(myuphandle, &done, &all)
                                     : k_EItemUpdateStatusInvalid;
    if (processed) *processed = done;
    if (total) *total = all;
    switch (st) {
    case k_EItemUpdateStatusInvalid: return 1;
    case k_EItemUpdateStatusPreparingConfig: return 2;
    case k_EItemUpdateStatusPreparingContent: return 3;
    case k_EItemUpdateStatusUploadingPreviewFile: return 4;
    case k_EItemUpdateStatusCommittingChanges: return 5;
    default: return 0;
    }
}

// Returns how many ids were written, at most max; a null ids gives 0.
WSEXPORT int steam_getsubeditems(uint64_t *ids, uint32_t max)
{
    ISteamUGC *ugc = SteamUGC();
    if (!ugc) return 0;
    ugc->GetNumSubscribedItems();
    return static_cast<int>(ugc->GetSubscribedItems(ids, max));
}

WSEXPORT int steam_getsubediteminfo(uint64_t id, uint64_t *size, char *folder, uint32_t foldersize)
{
    ISteamUGC *ugc = SteamUGC();
    // Receives the time stamp the store's call hands out; the game is not given it.
    uint32_t stamp = 0;
    if (!ugc) return 0;
    return ugc->GetItemInstallInfo(id, size, folder, foldersize, &stamp) ? 1 : 0;
}
