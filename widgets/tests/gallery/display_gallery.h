#pragma once
// The displays' part of the widget gallery: every display of the widget
// library bound to the real model, drawn from the editor's images in a few
// parameter settings, one PNG per setting. Returns the number of failures.

class QDir;

int writeDisplayGallery(const QDir& dir);
