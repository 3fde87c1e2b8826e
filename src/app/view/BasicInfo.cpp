/*
 * Constructs the information panel around a reference to the photo service.
 */
#include "view/BasicInfo.h"

#include "service/PhotoService.h"

BasicInfo::BasicInfo(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {}
