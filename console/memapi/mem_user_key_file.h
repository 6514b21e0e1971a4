// CUserKeyFile: the user key file ".QAU" ("UserKey File"), which carries the
// console's user-level data (user level, user setup memory, preference, MIDI
// remote, event list) in a VDT container of type 0x04, one nested file per
// block of the user key file table.
//
// The administrator code of the file is kept apart from the model's: while a
// file is written the kept code (source 2 of element 413) stands in element
// 413, and a loaded file's code becomes the kept code while the model keeps
// its own.
#pragma once

#include <QByteArray>
#include <QString>

#include "console/memapi/mem_link_model.h"
#include "utilities/utl_docu_save_load.h"

class CUserKeyFile : public NS_Utilities::TDocuSaveLoad_qarn3 {
public:
    explicit CUserKeyFile(ILinkModel* model);
    ~CUserKeyFile() override;

    QString DSL_applicationName() const override;
    void DSL_newDocument() override;
    void DSL_beginLoad(int kind) override;
    void DSL_setDocumentName(const QString& path) override;
    const char* DSL_applicationKey() const override;
    QString DSL_documentKind() const override;
    long DSL_loadTest(QDataStream& stream, int index) override;
    QString DSL_loadRefusal(long code) const override;
    long DSL_saveDocument(QDataStream& stream, int index) override;
    long DSL_loadDocument(QDataStream& stream, int index) override;

    // The bodies, on byte images (the hooks above read and write the stream).
    long SaveImage(QByteArray* image);
    long LoadImage(const QByteArray& image);
    static long TestImage(const QByteArray& image);
    // The 32-byte name block: the comment of element 412 (parameters 0..7,
    // four characters each), or the header text without a model.
    QByteArray NameBlock() const;

    QString Path() const { return m_path; }

private:
    ILinkModel* m_model;
    QString m_path;
    QString m_refusal; // why the last test or load refused its file
};
