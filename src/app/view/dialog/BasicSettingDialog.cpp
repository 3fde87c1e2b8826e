#include "view/dialog/BasicSettingDialog.h"

#include "service/PhotoService.h"

BasicSettingDialog::BasicSettingDialog(PhotoService& service, QWidget* parent)
    : QDialog(parent), _service(service) {}
