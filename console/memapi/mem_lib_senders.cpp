/*
 * Sends library commands to the console: each sender finds the link of the memory interface,
 * builds one message and either sends it or waits for the matching reply. The scene and title
 * senders pass through SendLibEntryValue, which reads the stored value under the model lock and
 * hands it on as an attribute message. A build error is returned before anything leaves, and a
 * missing link gives kResultFail.
 */
#include "console/memapi/mem_lib_senders.h"

#include <QMutexLocker>

#include <initializer_list>
#include <string>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_response_handlers.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"

namespace {

constexpr int kReplyTimeoutMs = 10000;

PellorIMemAPI* Pellor(IMemAPI* model) { return dynamic_cast<PellorIMemAPI*>(model); }

// Null when the interface is not a PellorIMemAPI or has no link state yet; the senders turn that
// into kResultFail.
ILinkModel* Link(IMemAPI* model)
{
    PellorIMemAPI* p = Pellor(model);
    return p && p->linkState() ? &p->linkState()->link : nullptr;
}

long Send(ILinkModel* link, const TSysExBytes& msg) { return link->sendMIDI(msg.data(), int(msg.size())); }

long Wait(ILinkModel* link, TLinkResponseHandler* h, const TSysExBytes& msg)
{
    // Only messages with a reply have this size limit; Send passes any length on.
    if (int(msg.size()) > kMaxHandledMessage)
        return kResultFail;
    return link->waitReply(h, msg.data(), int(msg.size()), kReplyTimeoutMs);
}

// Parameters run in the outer loop, instances in the inner one: {0, 1} with {0} sends parameter 0,
// then parameter 1, both for instance 0. The first error ends the run, but the values sent before
// it are not taken back.
long Values(IMemAPI* model, int library, int entry, int element, std::initializer_list<int> params,
            std::initializer_list<int> instances)
{
    for (int p : params)
        for (int i : instances)
            if (long r = SendLibEntryValue(model, library, entry, element, p, i))
                return r;
    return 0;
}

} // namespace

long SendLibStoreRecall(IMemAPI* model, const char* commandId, const TLibEntryRec& rec)
{
    ILinkModel* link = Link(model);
    const TDataBlockRec* row = FindBlockByNumber(rec.library);
    if (!link || !row || !commandId)
        return kResultFail;
    TSysExBytes msg;
    if (long r = BuildLibStoreRecall(msg, link->deviceNumber(), commandId, row->id, rec.entry,
                                     LibItemFor(rec.library, rec.channelKind, rec.index)))
        return r;
    // Exactly eight characters are read, so commandId must point to at least that many; anything
    // after them is ignored.
    if (std::string(commandId, 8) == "LibStr__") {
        // The handler lives on the stack, which works because Wait returns only when the link is
        // done with it.
        TLibStoreRecallResponseHandler h(row->id, short(rec.entry), "RLibStr_");
        return Wait(link, &h, msg);
    }
    return Send(link, msg);
}

long SendLibUndoCommand(IMemAPI* model, int library, int kind)
{
    ILinkModel* link = Link(model);
    const TDataBlockRec* row = FindBlockByNumber(library);
    if (!link || !row)
        return kResultFail;
    TSysExBytes msg;
    if (long r = BuildLibUndo(msg, link->deviceNumber(), kind, row->id))
        return r;
    return Send(link, msg);
}

long SendLibEditCommand(IMemAPI* model, int commandIndex, int entry, int n2, int n3, const char* dataTypeId)
{
    ILinkModel* link = Link(model);
    if (!link)
        return kResultFail;
    TSysExBytes msg;
    if (long r = BuildLibEdit(msg, link->deviceNumber(), commandIndex, entry, n2, n3, dataTypeId))
        return r;
    // Index 2 is the clear command, the one edit that waits for its answer; the others return as
    // soon as they are sent.
    if (commandIndex == 2) {
        TLibEditResponseHandler h(dataTypeId, short(entry), "RLibClr_");
        return Wait(link, &h, msg);
    }
    return Send(link, msg);
}

long SendLibAttributeMessage(IMemAPI* model, const TLibEntryValueRec& rec)
{
    ILinkModel* link = Link(model);
    const TDataBlockRec* row = FindBlockByNumber(rec.library);
    if (!link || !row)
        return kResultFail;
    TSysExBytes msg;
    if (long r = BuildLibAttribute(msg, link->deviceNumber(), row->id, rec.entry, rec.element, rec.parameter,
                                   rec.instance, rec.value))
        return r;
    if (rec.element == ElemIdx::kBackupLibraryAttribute && rec.parameter == 0) {
        // The reply is tied to the library id, entry, element, parameter and instance of the
        // request, not just to its command id.
        TLibAttrResponseHandler h(row->id, short(rec.entry), "RLibAtrb", short(rec.element), short(rec.parameter),
                                  short(rec.instance));
        return Wait(link, &h, msg);
    }
    return Send(link, msg);
}

long SendChannelPairCommand(IMemAPI* model, int first, int second, const char* pairingId)
{
    ILinkModel* link = Link(model);
    if (!link)
        return kResultFail;
    TSysExBytes msg;
    if (long r = BuildChannelPair(msg, link->deviceNumber(), first, second, pairingId))
        return r;
    return Send(link, msg);
}

long SendLibEntryValue(IMemAPI* model, int library, int entry, int element, int parameter, int instance)
{
    PellorIMemAPI* p = Pellor(model);
    // Libraries 0 to 10 are accepted; 11 or a negative entry is refused before the unsigned casts
    // below could turn it into a huge index.
    if (!p || library < 0 || library >= 11 || entry < 0)
        return kResultFail;
    int32_t value = 0;
    {
        // The lock covers only the read and is gone before the send, which may block for seconds.
        // The message therefore carries the value as it was at this moment, even if the entry
        // changes meanwhile.
        QMutexLocker lock(&p->modelMutex());
        CLibraryBase* lib = p->model() ? p->model()->Library(uint32_t(library)) : nullptr;
        if (!lib || lib->EntryParamValue(uint32_t(entry), uint32_t(element), uint32_t(instance), uint32_t(parameter),
                                         &value) != 0)
            return kResultFail;
    }
    // The signed value travels as its 32-bit pattern: -1 goes out as 4294967295.
    return SendLibAttributeMessage(model, {library, entry, uint32_t(value), element, parameter, instance});
}

long SendSceneFocusMaster(IMemAPI* m, int l, int e)
{
    return Values(m, l, e, ElemIdx::kSceneFocusRecallMaster, {0, 1}, {0});
}
long SendSceneRemoteTransport(IMemAPI* m, int l, int e)
{
    return Values(m, l, e, ElemIdx::kSceneRemoteTransport, {0, 1}, {0});
}
long SendSceneGPIOut(IMemAPI* m, int l, int e, int instance)
{
    return SendLibEntryValue(m, l, e, ElemIdx::kSceneGPIOut, 0, instance);
}
long SendSceneDateTime(IMemAPI* m, int l, int e)
{
    // One parameter with six instances, unlike the other fixed lists here, which vary the
    // parameter and keep instance 0.
    return Values(m, l, e, ElemIdx::kSceneDateTime, {0}, {0, 1, 2, 3, 4, 5});
}

long SendSceneMIDI(IMemAPI* m, int l, int e, int count)
{
    // count is the last instance number: 2 sends instances 0, 1 and 2, and a negative count sends
    // none. An error ends the loop but not the method.
    for (int i = 0; i <= count; ++i)
        if (SendLibEntryValue(m, l, e, ElemIdx::kSceneMIDIMessage, 0, i) != 0)
            break;
    // Sent after the messages whether or not they all went out; the caller gets the result of this
    // send alone.
    return SendLibEntryValue(m, l, e, ElemIdx::kSceneMIDITx, 0, 0);
}

long SendSceneTitle(IMemAPI* m, int l, int e)
{
    // The same element as in SendLibTitle, but with eight parameters instead of four.
    return Values(m, l, e, ElemIdx::kBackupLibraryTitle, {0, 1, 2, 3, 4, 5, 6, 7}, {0});
}
long SendSceneHALink(IMemAPI* m, int l, int e) { return Values(m, l, e, ElemIdx::kSceneHALink, {0, 1}, {0}); }
long SendSceneOutPatchLink(IMemAPI* m, int l, int e)
{
    return Values(m, l, e, ElemIdx::kSceneOutPatchLink, {0, 1}, {0});
}
long SendSceneInPatchLink(IMemAPI* m, int l, int e) { return Values(m, l, e, ElemIdx::kSceneInPatchLink, {0, 1}, {0}); }
long SendLibAttribute(IMemAPI* m, int l, int e)
{
    return SendLibEntryValue(m, l, e, ElemIdx::kBackupLibraryAttribute, 0, 0);
}
long SendLibTitle(IMemAPI* m, int l, int e) { return Values(m, l, e, ElemIdx::kBackupLibraryTitle, {0, 1, 2, 3}, {0}); }
