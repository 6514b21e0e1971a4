#pragma once
// The windows of the library-template add-on by record number: 1 the scene
// memory window, 2 to 11 the library list window of library record - 1.

class IClientServices;
class IGenericEditorPluginInterface_qarn3;
class IMemAPI;
class QWidget;

namespace NSLibTemplate {

// The object names other windows look the windows up by.
extern const char kSceneWindowName[];
extern const char kLibraryWindowName[];

// The set-up window of the record, or null (no model, record 0 or above 11).
QWidget* createEditor(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, IMemAPI* model,
                      unsigned kind);

} // namespace NSLibTemplate
