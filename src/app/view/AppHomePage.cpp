/*
 * Constructs the home page around a reference to the photo service.
 */
#include "view/AppHomePage.h"

#include "service/PhotoService.h"

AppHomePage::AppHomePage(PhotoService& service, QWidget* parent) : QWidget(parent), _service(service) {}
