/*
 * Constructs the photo list title bar widget around a reference to the photo service.
 */
#include "view/PhotoListTitleBarInfo.h"

#include "service/PhotoService.h"

PhotoListTitleBarInfo::PhotoListTitleBarInfo(PhotoService& service, QWidget* parent)
    : QWidget(parent), _service(service) {}
