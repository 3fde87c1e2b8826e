/*
 * Constructs the photo list widget around a reference to the photo service.
 */
#include "view/PhotoList.h"

#include "service/PhotoService.h"

PhotoList::PhotoList(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {}
