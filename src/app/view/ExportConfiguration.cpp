/*
 * Constructs the export configuration widget around a reference to the photo service.
 */
#include "view/ExportConfiguration.h"

#include "service/PhotoService.h"

ExportConfiguration::ExportConfiguration(PhotoService& service, QWidget* parent)
    : QWidget(parent), _service(service) {}
