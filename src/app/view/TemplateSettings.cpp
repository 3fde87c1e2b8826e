#include "view/TemplateSettings.h"

#include "service/PhotoService.h"

TemplateSettings::TemplateSettings(PhotoService& service, QWidget* parent)
    : QWidget(parent), _service(service) {}
