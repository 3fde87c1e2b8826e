/*
 * Constructs the border settings panel around a reference to the photo service.
 */
#include "view/BorderSettings.h"

#include "service/PhotoService.h"

BorderSettings::BorderSettings(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {}
