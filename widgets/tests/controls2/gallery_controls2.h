#pragma once
// Gallery entries of the patch grid, the library list and the other controls
// of this set, each in its states. The widget gallery shows them with one
// call; until it exists, gallery_controls2_test renders them to PNG.

#include <QList>
#include <QString>

class IMemAPI;
class QWidget;
struct TestLibrary;

struct Controls2GalleryEntry {
    QString name; // file name stem of the entry's picture
    QWidget* widget; // child of the parent given, laid out and ready to grab
};

// Creates the entries under parent. Controls that bind are bound to model at
// channel index 0 after their state is set; images come from artDir (the
// generated artwork). library holds the slots the library list entries show.
QList<Controls2GalleryEntry> addControls2GalleryEntries(QWidget* parent, IMemAPI* model, const QString& artDir,
                                                        TestLibrary* library);
