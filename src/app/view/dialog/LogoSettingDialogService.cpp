// The logo dialog's one call into the photo service, kept apart from the
// interface code of the dialog.
#include "service/PhotoService.h"
#include "view/dialog/LogoSettingDialog.h"

void LogoSettingDialog::reloadLogoOptions() {
    _service.reloadLogoOptions();
}
