/*
 * Constructs the preview widget around the photo service; destruction is defaulted.
 */
#include "view/PhotoEditor.h"

#include "service/PhotoService.h"

PhotoEditor::PhotoEditor(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {}

PhotoEditor::~PhotoEditor() = default;
