// The message catalog: locale choice and fallback, and every text of every
// key in the three languages. The expected texts below are typed from the
// product's catalog table, independently of the translation sources, so a
// wrong or missing translation, a key bound to the wrong text or a broken
// build of the tables shows up here.

#include "core/i18n/AppLocalizationDelegate.h"
#include "core/i18n/InterfaceLocale.h"
#include "core/i18n/S.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

// Readable failure messages for texts.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

struct CatalogRow {
    const char* key;
    const char* en;
    const char* zh;
    const char* zhTW;
};

// Patterns keep the catalog's own {0}, {1}, {2} markers; the test fills them.
const CatalogRow kCatalog[] = {
    {"messageExportKeepsOriginal",
     "Not written: the name is that of one of the imported photos, which is never replaced.",
     "未写入：该文件名是导入的照片之一，原图不会被覆盖。",
     "未寫入：該檔案名稱是匯入的照片之一，原圖不會被覆蓋。"},
    {"exportQuality", "JPEG Quality", "JPEG 质量", "JPEG 品質"},
    {"qualitySameAsPhoto", "Same as the photo", "与照片相同", "與照片相同"},
    {"keepJpegData", "Keep the photo's JPEG data", "保留照片的 JPEG 数据", "保留照片的 JPEG 資料"},
    {"keepJpegDataTip",
     "A JPEG photo placed on a light frame is written as the camera made it: only the frame is encoded.",
     "放在浅色边框上的 JPEG 照片按相机原样写入：只编码边框。",
     "放在淺色邊框上的 JPEG 照片依相機原樣寫入：只編碼邊框。"},
    {"convertToSrgb", "Convert to sRGB", "转换为 sRGB", "轉換為 sRGB"},
    {"convertToSrgbTip",
     "For sharing sites that ignore colour profiles. Otherwise a wide-gamut photo keeps its profile and the "
     "frame's colours are converted into it.",
     "适用于忽略色彩配置文件的分享网站。否则广色域照片保留其配置文件，边框颜色转换到该色彩空间。",
     "適用於忽略色彩描述檔的分享網站。否則廣色域照片保留其描述檔，邊框顏色轉換到該色彩空間。"},
    {"longEdge", "Long Edge", "长边", "長邊"},
    {"longEdgeOriginal", "Original", "原始尺寸", "原始尺寸"},
    {"canvasRatio", "Canvas Ratio", "画布比例", "畫布比例"},
    {"ratioAsFramed", "As framed", "按边框", "依邊框"},
    {"add", "Add", "新增", "新增"},
    {"addFont", "Add font…", "添加字体…", "新增字體…"},
    {"applyAll", "Apply to all", "应用到所有", "應用到所有"},
    {"basicInfoTitle", "Basic Information", "基础属性", "基礎屬性"},
    {"borderSettings", "Border Settings", "边框配置", "邊框配置"},
    {"browse", "Browse", "浏览", "瀏覽"},
    {"cameraBrand", "Camera Brand", "相机品牌", "相機品牌"},
    {"cameraLogo", "Camera Logo", "相机LOGO", "相機LOGO"},
    {"cameraMake", "Camera Manufacturer", "相机厂商", "相機廠商"},
    {"cameraModel", "Camera Model", "相机型号", "相機型號"},
    {"cancel", "Cancel", "取消", "取消"},
    {"close", "close", "关", "關"},
    {"confirm", "Confirm", "确定", "確定"},
    {"customLogo", "Custom Logo", "自定义Logo", "自定義Logo"},
    {"datetimeFilename", "Datetime+Filename", "日期时间+文件名", "日期時間+檔案名稱"},
    {"delete", "Delete", "删除", "刪除"},
    {"executeExport", "Export", "执行导出", "執行匯出"},
    {"exportTitle", "Import & Export Configuration", "导入导出设置", "匯入匯出設定"},
    {"exposureTime", "Exposure Time", "快门", "快門"},
    {"fNumber", "Aperture", "光圈", "光圈"},
    {"fileName", "File Name", "文件名", "檔案名稱"},
    {"fileNaming", "File Naming", "文件命名", "檔案命名"},
    {"fileSize", "File Size", "文件大小", "檔案大小"},
    {"filenameNo", "Filename+No", "文件名+编号", "檔案名稱+編號"},
    {"fit", "Fit", "适合", "適合"},
    {"flashLight", "Flash", "闪光灯", "閃光燈"},
    {"focalLength", "Focal Length", "焦距", "焦距"},
    {"focalLength35", "35mm Equivalent", "35mm 等效焦距", "35mm 等效焦距"},
    {"exposureBias", "Exposure Compensation", "曝光补偿", "曝光補償"},
    {"filmSimulation", "Film Simulation", "胶片模拟", "底片模擬"},
    {"gpsInfo", "GPS Info", "GPS信息", "GPS資訊"},
    {"imageDimensions", "Image Dimensions", "图片尺寸", "圖片尺寸"},
    {"imageListInfo", "Total {0} photos, currently showing {1} / {2}", "共{0}张照片，当前第{1}张 / {2}",
     "共{0}張照片，目前第{1}張 / {2}"},
    {"imageSize", "Image Size", "图片尺寸", "圖片尺寸"},
    {"isoSpeed", "ISO", "ISO", "ISO"},
    {"labelAddCustomText", "Add Custom Text", "添加自定义文本", "添加自訂文本"},
    {"labelColor", "Color", "颜色", "顏色"},
    {"labelCustomAddress", "Custom(Address)", "自定义（地址）", "自訂（地址）"},
    {"labelCustomCommon", "Custom(General)", "自定义（通用）", "自訂（通用）"},
    {"labelCustomTextType", "Custom Text Type", "自定义文本类型", "自訂文本類型"},
    {"labelFontFamily", "Font Family", "字体", "字體"},
    {"labelFontStyle", "Font style", "字体样式", "字體樣式"},
    {"labelInterfaceLanguage", "Interface Language", "界面语言", "介面語言"},
    {"labelLetterSpacing", "Letter spacing", "字间距", "字間距"},
    {"labelLogoImageSelection", "Logo Image Selection", "Logo图片选择", "Logo圖片選擇"},
    {"labelName", "Logo Name", "名称", "名稱"},
    {"labelNoPicture", "No Image", "无图片", "無圖片"},
    {"labelRequired", "Required", "必填", "必填"},
    {"labelRevert", "Revert", "还原", "還原"},
    {"labelScale", "Scale", "比例", "比例"},
    {"labelShowLensParameters", "Lens Parameters", "显示镜头参数", "顯示鏡頭參數"},
    {"labelShowLogo", "Logo", "显示Logo", "顯示Logo"},
    {"labelShowShade", "Shade", "底部阴影", "底部陰影"},
    {"labelShowShootingDate", "Shooting Date", "显示拍摄日期", "顯示拍攝日期"},
    {"labelShowTextAndLogo", "Text And Logo", "显示文字和Logo", "顯示文字和Logo"},
    {"labelSystemSettings", "System Settings", "系统设置", "系統設定"},
    {"labelTemplateSettings", "Template options", "模板选项", "模板選項"},
    {"labelTemplte", "Template", "模板", "模板"},
    {"labelTitleAddCustomText", "Add Custom Text", "添加自定义文本", "添加自訂文本"},
    {"labelUnreadable", "Unreadable", "无法读取", "無法讀取"},
    {"labelUpdate", "Update", "更新", "更新"},
    {"labelValue", "Logo Display Value", "显示值", "顯示值"},
    {"languageChineseTw", "Chinese(Taiwan) - 中文（台灣）", "繁体中文（台湾）- Chinese (Taiwan)",
     "繁體中文（台灣）- Chinese (Taiwan)"},
    {"languageEnglish", "English - English", "英文 - English", "英文 - English"},
    {"languageSimplifiedChinese", "Simplified Chinese - 简体中文", "简体中文 - Simplified Chinese",
     "簡體中文 - Chinese"},
    {"lastModified", "Last Modified", "修改时间", "修改時間"},
    {"lensMake", "Lens Manufacturer", "镜头厂商", "鏡頭廠商"},
    {"lensModel", "Lens Model", "镜头型号", "鏡頭型號"},
    {"loading", "Loading", "加载中", "加載中"},
    {"noPhotoYet", "No photo yet", "还没有照片", "還沒有照片"},
    {"emptyPreviewHint", "Drop photos here or choose Select Photo (Ctrl+O)",
     "将照片拖到这里，或点击“选择照片”(Ctrl+O)", "將照片拖到這裡，或點擊「選擇照片」(Ctrl+O)"},
    {"dropToImport", "Drop to import 3 photos", "松开以导入 3 张照片", "放開以匯入 3 張照片"},
    {"dropNotPhotos", "These files are not photos", "这些文件不是照片", "這些檔案不是照片"},
    {"manufacturer", "Manufacturer", "厂商", "廠商"},
    {"messageAddSuccess", "Added successfully!", "新增成功！", "新增成功！"},
    {"messageApplyToAll",
     "Are you sure you want to apply this template to all photos? After applying, all custom settings for "
     "the photos will be reset.",
     "确定将该模板应用到所有照片？应用后，所有照片的自定义设置将被还原。",
     "確定將該模板應用到所有照片？應用後，所有照片的自訂設定將被還原。"},
    {"messageChangeTemplateInfo", "After switching templates, custom settings will be reset to default!",
     "切换模板后，自定义设置内容将被还原！", "切換模板後，自定義設置內容將被還原！"},
    {"messageConfirmDelete", "Confirm delete?", "确认删除该记录？", "確認刪除該記錄？"},
    {"messageConfirmDeleteCustomText", "Are you sure you want to delete this custom text?",
     "确定删除此自定义文本？", "確定刪除此自訂文本？"},
    {"messageConfirmExit", "Are you sure you want to exit the application?", "确认退出程序？",
     "確認退出程式？"},
    {"messageConfirmImport", "Are you sure you want to import {0} files?", "确定导入 {0} 个文件？",
     "確定要匯入 {0} 個檔案？"},
    {"messageCustomTextCountNotValid",
     "The number of custom text fields exceeds the limit. A maximum of 5 custom text fields are allowed!",
     "自定义文本字段数量超过限制，最多允许5个自定义文本！",
     "自訂文本欄位數量超過限制，最多允許 5 個自訂文本！"},
    {"messageDisplayValueInfo", "A record with the display value {0} already exists!",
     "显示值为 {0} 的记录已经存在，请修改显示值！", "顯示值為 {0} 的記錄已經存在，請修改顯示值！"},
    {"labelPreset", "Preset", "预设", "預設"},
    {"savePreset", "Save as preset…", "另存为预设…", "另存為預設…"},
    {"renamePreset", "Rename…", "重命名…", "重新命名…"},
    {"useForNewPhotos", "Use for new photos", "用于新照片", "用於新照片"},
    {"presetName", "Preset name:", "预设名称：", "預設名稱："},
    {"messageConfirmDeletePreset", "Delete the preset \"{0}\"?", "删除预设“{0}”？", "刪除預設「{0}」？"},
    {"messagePresetExists", "A preset named \"{0}\" already exists. Replace it?",
     "名为“{0}”的预设已存在，是否替换？", "名為「{0}」的預設已存在，是否取代？"},
    {"messagePresetNameReserved", "\"{0}\" is the name of the built-in preset; please choose another.",
     "“{0}”是内置预设的名称，请换一个名称。", "「{0}」是內建預設的名稱，請換一個名稱。"},
    {"messagePresetNotSaved", "The preset could not be saved: {0}", "预设无法保存：{0}", "預設無法儲存：{0}"},
    {"messageApplyPresetToAll",
     "Apply the preset \"{0}\" to all photos? Their own frame settings will be replaced.",
     "将预设“{0}”应用到所有照片？照片原有的边框设置将被替换。",
     "將預設「{0}」套用到所有照片？照片原有的邊框設定將被取代。"},
    {"messageSettingsReset",
     "The settings could not be read, so Quorvel starts with its defaults. The old file is kept as {0}.",
     "无法读取设置，Quorvel 将使用默认设置启动。旧文件已保存为 {0}。",
     "無法讀取設定，Quorvel 將使用預設設定啟動。舊檔案已保存為 {0}。"},
    {"messageSettingsNotAFile",
     "The settings file {0} is not a regular file, so Quorvel starts with its defaults and remembers no "
     "changes while it is there.",
     "设置文件 {0} 不是普通文件，Quorvel 将使用默认设置启动；该文件存在期间不会保存任何更改。",
     "設定檔 {0} 不是一般檔案，Quorvel 將使用預設設定啟動；該檔案存在期間不會保存任何變更。"},
    {"nameOverridesTitle", "Camera and lens names", "相机和镜头名称", "相機和鏡頭名稱"},
    {"labelNameInPhoto", "In the photo", "照片中的名称", "照片中的名稱"},
    {"labelNameOnFrame", "On the frame", "边框上显示", "邊框上顯示"},
    {"restoreDefaults", "Restore defaults", "恢复默认", "還原預設"},
    {"messageNameOverrideIncomplete", "Every row needs a name on both sides.", "每一行的两侧都需要填写名称。",
     "每一列的兩側都需要填寫名稱。"},
    {"messageNameOverrideDuplicate", "\"{0}\" is listed more than once.", "“{0}”出现了多次。",
     "「{0}」出現了多次。"},
    {"messageNameOverridesNotSaved", "The names could not be saved: {0}", "名称无法保存：{0}",
     "名稱無法儲存：{0}"},
    {"messageExportProcessInfo", "{0} completed, exporting image {1} ...", "已完成 {0}，正在导出图片 {1} ...",
     "已完成 {0}，正在匯出圖片 {1} ..."},
    {"messageExportRenamed", "Saved under a new name: an earlier photo of this export has the same name.",
     "以下照片与本次导出中较早的照片同名，已加编号保存。",
     "以下照片與本次匯出中較早的照片同名，已加編號儲存。"},
    {"messageExportRenamedForeign",
     "Saved under a new name: a file of the same name in the folder was not written by a Quorvel export, and "
     "such files are never replaced.",
     "以下照片已加编号保存：文件夹中的同名文件不是 Quorvel 导出的，这样的文件不会被覆盖。",
     "以下照片已加編號儲存：資料夾中的同名檔案不是 Quorvel 匯出的，這樣的檔案不會被覆蓋。"},
    {"messageExportRenamedReadOnly",
     "Saved under a new name: a read-only file of the same name is in the folder, and it is never replaced.",
     "以下照片已加编号保存：文件夹中有同名的只读文件，它不会被覆盖。",
     "以下照片已加編號儲存：資料夾中有同名的唯讀檔案，它不會被覆蓋。"},
    {"messageExportLogoNotDrawn",
     "The logo could not be drawn on these photos; the brand name is printed in its place.",
     "以下照片的标志无法绘制，已在其位置印上品牌名称。", "以下照片的標誌無法繪製，已在其位置印上品牌名稱。"},
    {"messageExportSuccess", "Export completed!", "导出完成！", "匯出完成！"},
    {"messageFailed", "Process Failed!", "操作失败!", "操作失敗！"},
    {"messageFileTypeRestrict", "Only JPEG, HEIC, PNG, TIFF, WebP and camera RAW photos are supported.",
     "仅支持 JPEG、HEIC、PNG、TIFF、WebP 和相机 RAW 格式的照片。",
     "僅支援 JPEG、HEIC、PNG、TIFF、WebP 和相機 RAW 格式的照片。"},
    {"messageImportUnreadable", "Photos that could not be read: {0}", "无法读取的照片：{0} 张",
     "無法讀取的照片：{0} 張"},
    {"messageLabelAndValueMust", "Name and display value are required fields!",
     "名称及显示值为必填项，请输入相关信息！", "名稱及顯示值為必填項，請輸入相關資訊！"},
    {"messageOnlySupportPng", "Only 'PNG' format is supported", "仅支持PNG格式", "僅支援PNG格式"},
    {"messagePhotoUnreadable", "This photo could not be read", "无法读取这张照片", "無法讀取這張照片"},
    {"messageSaveLocationGone", "The save location no longer exists", "保存位置已不存在", "儲存位置已不存在"},
    {"messageFontNotAdded", "\"{0}\" is not a font file Quorvel can use. It was not added.",
     "“{0}”不是 Quorvel 可用的字体文件，未添加。", "「{0}」不是 Quorvel 可用的字體檔案，未新增。"},
    {"messageFontNotSaved", "\"{0}\" could not be copied into Quorvel's font folder. It was not added.",
     "无法将“{0}”复制到 Quorvel 的字体文件夹，未添加。",
     "無法將「{0}」複製到 Quorvel 的字體資料夾，未新增。"},
    {"messageFontTooLarge", "\"{0}\" is larger than {1} MB, the most a font file may be. It was not added.",
     "“{0}”大于 {1} MB，超过了字体文件的上限，未添加。",
     "「{0}」大於 {1} MB，超過了字體檔案的上限，未新增。"},
    {"messageFontFolderFull",
     "With \"{0}\" Quorvel's fonts would take more than {1} MB together. Remove a font first. It was not "
     "added.",
     "加上“{0}”后，Quorvel 的字体合计将超过 {1} MB。请先删除一个字体。未添加。",
     "加上「{0}」後，Quorvel 的字體合計將超過 {1} MB。請先刪除一個字體。未新增。"},
    {"messageFontDrawsNothing",
     "\"{0}\" draws no visible letters (its glyphs are empty or broken). It was not added.",
     "“{0}”无法绘制出可见的字母（字形为空或已损坏），未添加。",
     "「{0}」無法繪製出可見的字母（字形為空或已損壞），未新增。"},
    {"messageRemoveFont", "Remove the font \"{0}\"? Texts that use it change to the default font.",
     "删除字体“{0}”？使用该字体的文本将改用默认字体。", "刪除字體「{0}」？使用該字體的文字將改用預設字體。"},
    {"messageUpdateSuccess", "Updated successfully!", "修改成功！", "修改成功！"},
    {"modify", "Modify", "修改", "修改"},
    {"modifyDate", "Modification Date", "修改时间", "修改時間"},
    {"noFileSelected", "No file selected", "未选择文件", "未選擇檔案"},
    {"notSet", "Not set", "未设置", "未設定"},
    {"open", "open", "开", "開"},
    {"photoList", "Photo List", "照片列表", "照片列表"},
    {"place", "Place", "地点", "地點"},
    {"placeEast", "{0}° E", "东经{0}°", "東經{0}°"},
    {"placeNorth", "{0}° N", "北纬{0}°", "北緯{0}°"},
    {"placeSeparator", ", ", "，", "，"},
    {"placeSouth", "{0}° S", "南纬{0}°", "南緯{0}°"},
    {"placeWest", "{0}° W", "西经{0}°", "西經{0}°"},
    {"prompt", "Prompt", "提示", "提示"},
    {"radioLabelAddress", "Address", "地址", "地址"},
    {"radioLabelCommon", "General", "通用", "通用"},
    {"removeFont", "Remove font", "删除字体", "刪除字體"},
    {"saveLocation", "Save Location", "保存位置", "儲存位置"},
    {"selectImage", "Select Image", "选择图片", "選擇圖片"},
    {"selectPhoto", "Select Photo", "选择照片", "選擇照片"},
    {"shootingDate", "Shooting Date", "拍摄日期", "拍攝日期"},
    {"software", "Software", "软件", "軟體"},
    {"targetFiles", "Target Files", "目标文件", "目標檔案"},
    {"templateAroundBoder", "General around template", "通用白色边框模板", "通用白色邊框模板"},
    {"templateAroundBoderInfo",
     "A light border on the left, top and right of the photo, and the bar of texts and logo below it.",
     "照片左、上、右三边为浅色边框，下方为文字和Logo栏。",
     "照片左、上、右三邊為淺色邊框，下方為文字和Logo欄。"},
    {"templateBottomNormal", "General bottom template", "通用底部边框模板", "通用底部邊框模板"},
    {"templateBottomNormalInfo",
     "A light bar under the photo: camera and lens on the left, the logo, the exposure and the date on the "
     "right.",
     "照片下方的浅色信息栏：左侧为相机和镜头，右侧为Logo、曝光参数和日期。",
     "照片下方的淺色資訊欄：左側為相機和鏡頭，右側為Logo、曝光參數和日期。"},
    {"templateCenter", "Centred template", "居中模板", "置中模板"},
    {"templateCenterInfo",
     "A light border round the photo; below it, centred one above the other: the logo, camera and lens, the "
     "exposure and the date.",
     "照片四周为浅色边框；下方居中依次排列Logo、相机与镜头、曝光参数和日期。",
     "照片四周為淺色邊框；下方置中依序排列Logo、相機與鏡頭、曝光參數和日期。"},
    {"templateGaussianBlur", "Gaussian blur template", "高斯模糊模板", "高斯模糊模板"},
    {"templateGaussianBlurInfo",
     "The photo with a drop shadow on a blurred, enlarged copy of itself, with white texts in the band "
     "below.",
     "照片带投影，置于自身放大并模糊的背景上，下方为白色文字。",
     "照片帶陰影，置於自身放大並模糊的背景上，下方為白色文字。"},
    {"templateInstant", "Instant film template", "拍立得模板", "拍立得模板"},
    {"templateInstantInfo",
     "A white border like an instant print, wide at the bottom, with the camera and the date in handwriting.",
     "仿拍立得相纸的白色边框，底边较宽，以手写体写上相机和日期。",
     "仿拍立得相紙的白色邊框，底邊較寬，以手寫體寫上相機和日期。"},
    {"templateOverlay", "On-photo template", "照片叠字模板", "照片疊字模板"},
    {"templateOverlayInfo",
     "No border: white texts and a white logo lie on the photo, over a dark shade along its bottom edge.",
     "无边框：白色文字和白色Logo直接置于照片上，底边带深色渐变。",
     "無邊框：白色文字和白色Logo直接置於照片上，底邊帶深色漸層。"},
    {"templateSettings", "Template Settings", "模板设置", "模板設定"},
    {"title", "Quorvel", "Quorvel", "Quorvel"},
};

// Arguments used for the patterns.
const int kCount = 12;
const int kPosition = 2;
const QString kFileName = QStringLiteral("IMG_0002.JPG");
const int kImportCount = 7;
const QString kDisplayValue = QStringLiteral("Canon");
const QString kPercent = QStringLiteral("50%");
const QString kProgress = QStringLiteral("3/6");
const QString kDegrees = QStringLiteral("43.4674");
const QString kFontFile = QStringLiteral("Hand.ttf");
const QString kFontFamily = QStringLiteral("Hand Script");
const QString kWord = QStringLiteral("Street");
const int kMegabytes = 32;

QString fillPattern(const QString& pattern, const QStringList& args) {
    QString filled = pattern;
    for (qsizetype i = 0; i < args.size(); ++i)
        filled.replace(QStringLiteral("{%1}").arg(i), args.at(i));
    return filled;
}

QStringList patternArguments(const std::string& key) {
    if (key == "imageListInfo")
        return {QString::number(kCount), QString::number(kPosition), kFileName};
    if (key == "messageConfirmImport" || key == "messageImportUnreadable")
        return {QString::number(kImportCount)};
    if (key == "messageDisplayValueInfo")
        return {kDisplayValue};
    if (key == "messageConfirmDeletePreset" || key == "messagePresetExists" ||
        key == "messagePresetNameReserved" || key == "messagePresetNotSaved" ||
        key == "messageApplyPresetToAll" || key == "messageSettingsReset" ||
        key == "messageSettingsNotAFile" || key == "messageNameOverrideDuplicate" ||
        key == "messageNameOverridesNotSaved")
        return {kWord};
    if (key == "messageExportProcessInfo")
        return {kPercent, kProgress};
    if (key == "messageFontNotAdded" || key == "messageFontNotSaved" || key == "messageFontDrawsNothing")
        return {kFontFile};
    if (key == "messageFontTooLarge" || key == "messageFontFolderFull")
        return {kFontFile, QString::number(kMegabytes)};
    if (key == "messageRemoveFont")
        return {kFontFamily};
    if (key == "placeEast" || key == "placeNorth" || key == "placeSouth" || key == "placeWest")
        return {kDegrees};
    return {};
}

using Accessor = std::function<QString(const S&)>;

#define TEXT(key)                                                                                            \
    {                                                                                                        \
#key, [](const S& s) { return s.key(); }                                                             \
    }

const std::map<std::string, Accessor>& accessors() {
    static const std::map<std::string, Accessor> map = {
        TEXT(add),
        TEXT(addFont),
        TEXT(applyAll),
        TEXT(basicInfoTitle),
        TEXT(borderSettings),
        TEXT(browse),
        TEXT(cameraBrand),
        TEXT(cameraLogo),
        TEXT(cameraMake),
        TEXT(cameraModel),
        TEXT(cancel),
        TEXT(close),
        TEXT(confirm),
        TEXT(customLogo),
        TEXT(datetimeFilename),
        {"delete", [](const S& s) { return s.delete_(); }},
        TEXT(executeExport),
        TEXT(exportTitle),
        TEXT(exposureTime),
        TEXT(fNumber),
        TEXT(fileName),
        TEXT(fileNaming),
        TEXT(fileSize),
        TEXT(filenameNo),
        TEXT(fit),
        TEXT(flashLight),
        TEXT(focalLength),
        TEXT(focalLength35),
        TEXT(exposureBias),
        TEXT(filmSimulation),
        TEXT(gpsInfo),
        TEXT(imageDimensions),
        {"imageListInfo", [](const S& s) { return s.imageListInfo(kCount, kPosition, kFileName); }},
        TEXT(imageSize),
        TEXT(isoSpeed),
        TEXT(labelAddCustomText),
        TEXT(labelColor),
        TEXT(labelCustomAddress),
        TEXT(labelCustomCommon),
        TEXT(labelCustomTextType),
        TEXT(labelFontFamily),
        TEXT(labelFontStyle),
        TEXT(labelInterfaceLanguage),
        TEXT(labelLetterSpacing),
        TEXT(labelLogoImageSelection),
        TEXT(labelName),
        TEXT(labelNoPicture),
        TEXT(labelRequired),
        TEXT(labelRevert),
        TEXT(labelScale),
        TEXT(labelShowLensParameters),
        TEXT(labelShowLogo),
        TEXT(labelShowShade),
        TEXT(labelShowShootingDate),
        TEXT(labelShowTextAndLogo),
        TEXT(labelSystemSettings),
        TEXT(labelTemplateSettings),
        TEXT(labelTemplte),
        TEXT(labelTitleAddCustomText),
        TEXT(labelUnreadable),
        TEXT(labelUpdate),
        TEXT(labelValue),
        TEXT(languageChineseTw),
        TEXT(languageEnglish),
        TEXT(languageSimplifiedChinese),
        TEXT(lastModified),
        TEXT(lensMake),
        TEXT(lensModel),
        TEXT(loading),
        TEXT(noPhotoYet),
        TEXT(emptyPreviewHint),
        {"dropToImport", [](const S& s) { return s.dropToImport(3); }},
        TEXT(dropNotPhotos),
        TEXT(manufacturer),
        TEXT(messageAddSuccess),
        TEXT(messageApplyToAll),
        TEXT(messageChangeTemplateInfo),
        TEXT(messageConfirmDelete),
        TEXT(messageConfirmDeleteCustomText),
        TEXT(messageConfirmExit),
        {"messageConfirmImport", [](const S& s) { return s.messageConfirmImport(kImportCount); }},
        TEXT(messageCustomTextCountNotValid),
        {"messageDisplayValueInfo", [](const S& s) { return s.messageDisplayValueInfo(kDisplayValue); }},
        TEXT(labelPreset),
        TEXT(savePreset),
        TEXT(renamePreset),
        TEXT(useForNewPhotos),
        TEXT(presetName),
        {"messageConfirmDeletePreset", [](const S& s) { return s.messageConfirmDeletePreset(kWord); }},
        {"messagePresetExists", [](const S& s) { return s.messagePresetExists(kWord); }},
        {"messagePresetNameReserved", [](const S& s) { return s.messagePresetNameReserved(kWord); }},
        {"messagePresetNotSaved", [](const S& s) { return s.messagePresetNotSaved(kWord); }},
        {"messageApplyPresetToAll", [](const S& s) { return s.messageApplyPresetToAll(kWord); }},
        {"messageSettingsReset", [](const S& s) { return s.messageSettingsReset(kWord); }},
        {"messageSettingsNotAFile", [](const S& s) { return s.messageSettingsNotAFile(kWord); }},
        TEXT(nameOverridesTitle),
        TEXT(labelNameInPhoto),
        TEXT(labelNameOnFrame),
        TEXT(restoreDefaults),
        TEXT(messageNameOverrideIncomplete),
        {"messageNameOverrideDuplicate", [](const S& s) { return s.messageNameOverrideDuplicate(kWord); }},
        {"messageNameOverridesNotSaved", [](const S& s) { return s.messageNameOverridesNotSaved(kWord); }},
        {"messageExportProcessInfo",
         [](const S& s) { return s.messageExportProcessInfo(kPercent, kProgress); }},
        TEXT(messageExportRenamed),
        TEXT(messageExportRenamedForeign),
        TEXT(messageExportRenamedReadOnly),
        TEXT(messageExportLogoNotDrawn),
        TEXT(messageExportKeepsOriginal),
        TEXT(exportQuality),
        TEXT(qualitySameAsPhoto),
        TEXT(keepJpegData),
        TEXT(keepJpegDataTip),
        TEXT(convertToSrgb),
        TEXT(convertToSrgbTip),
        TEXT(longEdge),
        TEXT(longEdgeOriginal),
        TEXT(canvasRatio),
        TEXT(ratioAsFramed),
        TEXT(messageExportSuccess),
        TEXT(messageFailed),
        TEXT(messageFileTypeRestrict),
        {"messageImportUnreadable", [](const S& s) { return s.messageImportUnreadable(kImportCount); }},
        TEXT(messageLabelAndValueMust),
        TEXT(messageOnlySupportPng),
        TEXT(messagePhotoUnreadable),
        TEXT(messageSaveLocationGone),
        {"messageFontNotAdded", [](const S& s) { return s.messageFontNotAdded(kFontFile); }},
        {"messageFontNotSaved", [](const S& s) { return s.messageFontNotSaved(kFontFile); }},
        {"messageFontTooLarge", [](const S& s) { return s.messageFontTooLarge(kFontFile, kMegabytes); }},
        {"messageFontFolderFull", [](const S& s) { return s.messageFontFolderFull(kFontFile, kMegabytes); }},
        {"messageFontDrawsNothing", [](const S& s) { return s.messageFontDrawsNothing(kFontFile); }},
        {"messageRemoveFont", [](const S& s) { return s.messageRemoveFont(kFontFamily); }},
        TEXT(messageUpdateSuccess),
        TEXT(modify),
        TEXT(modifyDate),
        TEXT(noFileSelected),
        TEXT(notSet),
        TEXT(open),
        TEXT(photoList),
        TEXT(place),
        {"placeEast", [](const S& s) { return s.placeEast(kDegrees); }},
        {"placeNorth", [](const S& s) { return s.placeNorth(kDegrees); }},
        TEXT(placeSeparator),
        {"placeSouth", [](const S& s) { return s.placeSouth(kDegrees); }},
        {"placeWest", [](const S& s) { return s.placeWest(kDegrees); }},
        TEXT(prompt),
        TEXT(radioLabelAddress),
        TEXT(radioLabelCommon),
        TEXT(removeFont),
        TEXT(saveLocation),
        TEXT(selectImage),
        TEXT(selectPhoto),
        TEXT(shootingDate),
        TEXT(software),
        TEXT(targetFiles),
        TEXT(templateAroundBoder),
        TEXT(templateAroundBoderInfo),
        TEXT(templateBottomNormal),
        TEXT(templateBottomNormalInfo),
        TEXT(templateCenter),
        TEXT(templateCenterInfo),
        TEXT(templateGaussianBlur),
        TEXT(templateGaussianBlurInfo),
        TEXT(templateInstant),
        TEXT(templateInstantInfo),
        TEXT(templateOverlay),
        TEXT(templateOverlayInfo),
        TEXT(templateSettings),
        TEXT(title),
    };
    return map;
}

#undef TEXT

// Runs first in a fresh process (ctest runs every test on its own).
TEST(Catalog, BeforeAnyLoadShowsEnglish) {
    EXPECT_EQ(S::defaultLocaleName(), "en");
    EXPECT_EQ(S::current().messageConfirmExit(), "Are you sure you want to exit the application?");
    EXPECT_EQ(S::current().imageListInfo(3, 1, "a.jpg"), "Total 3 photos, currently showing 1 / a.jpg");
}

TEST(Catalog, LocaleChoiceAndFallback) {
    const QString english = QStringLiteral("Are you sure you want to exit the application?");
    const QString simplified = QStringLiteral("确认退出程序？");
    const QString traditional = QStringLiteral("確認退出程式？");
    struct Case {
        const char* locale;
        bool supported;
        QLocale interfaceLocale; // what the application root shows the interface in
        const char* localeName;  // the default locale name after loading the locale as given
        QString text;            // messageConfirmExit after loading the locale as given
    };
    const QLocale en(QLocale::English);
    const QLocale zh(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    const QLocale zhTW(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan);
    const Case cases[] = {
        {"fr_FR", false, en, "fr", english},         {"fr", false, en, "fr", english},
        {"de_CH", false, en, "de_CH", english},      {"zh_CN", true, zh, "zh", simplified},
        {"zh", true, zh, "zh", simplified},          {"zh_HK", true, zh, "zh_HK", simplified},
        {"zh_TW", true, zhTW, "zh_TW", traditional}, {"en_AU", true, en, "en_AU", english},
        {"en_US", true, en, "en", english},          {"en", true, en, "en", english},
    };
    const AppLocalizationDelegate delegate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale requested(QString::fromLatin1(c.locale));
        EXPECT_EQ(delegate.isSupported(requested), c.supported);
        EXPECT_EQ(resolveInterfaceLocale(requested), c.interfaceLocale);

        const S& loaded = delegate.load(requested);
        EXPECT_EQ(&loaded, &S::current());
        EXPECT_EQ(S::defaultLocaleName(), c.localeName);
        EXPECT_EQ(loaded.messageConfirmExit(), c.text);

        // The locale the interface really uses gives the same texts.
        delegate.load(resolveInterfaceLocale(requested));
        EXPECT_EQ(S::current().messageConfirmExit(), c.text);
    }
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate()));
}

TEST(Catalog, EveryKeyHasTheTableTextInEveryLanguage) {
    ASSERT_EQ(std::size(kCatalog), 169u);
    ASSERT_EQ(accessors().size(), 169u);
    struct Language {
        QLocale locale;
        const char* CatalogRow::*text;
    };
    // English last, so it also shows that a Chinese table is removed again.
    const Language languages[] = {
        {QLocale(QLocale::Chinese, QLocale::China), &CatalogRow::zh},
        {QLocale(QLocale::Chinese, QLocale::Taiwan), &CatalogRow::zhTW},
        {QLocale(QLocale::English), &CatalogRow::en},
    };
    for (const Language& language : languages) {
        const S& catalog = S::load(language.locale);
        for (const CatalogRow& row : kCatalog) {
            const auto accessor = accessors().find(row.key);
            ASSERT_NE(accessor, accessors().end()) << row.key;
            const QString expected =
                fillPattern(QString::fromUtf8(row.*language.text), patternArguments(row.key));
            EXPECT_EQ(accessor->second(catalog), expected)
                << row.key << " in " << language.locale.name().toStdString();
        }
    }
}

TEST(Catalog, PatternsAreFilledOnce) {
    S::load(QLocale(QStringLiteral("zh")));
    EXPECT_EQ(S::current().imageListInfo(12, 2, QStringLiteral("IMG_0002.JPG")),
              QStringLiteral("共12张照片，当前第2张 / IMG_0002.JPG"));
    // Markers inside an argument are text, not further places to fill.
    EXPECT_EQ(S::current().imageListInfo(5, 1, QStringLiteral("%2%3.jpg")),
              QStringLiteral("共5张照片，当前第1张 / %2%3.jpg"));
    EXPECT_EQ(S::current().messageExportProcessInfo(QStringLiteral("%2"), QStringLiteral("1/4")),
              QStringLiteral("已完成 %2，正在导出图片 1/4 ..."));
}

// Counted messages: English says "1 photo" and "2 photos", Chinese has one
// form for every count.
TEST(Catalog, CountsFollowEachLanguagesPluralRules) {
    const struct {
        const char* locale;
        int count;
        const char* list;
        const char* drop;
    } cases[] = {
        {"en", 1, "Total 1 photo, currently showing 1 / a.jpg", "Drop to import 1 photo"},
        {"en", 2, "Total 2 photos, currently showing 1 / a.jpg", "Drop to import 2 photos"},
        {"en", 0, "Total 0 photos, currently showing 1 / a.jpg", "Drop to import 0 photos"},
        {"zh", 1, "共1张照片，当前第1张 / a.jpg", "松开以导入 1 张照片"},
        {"zh", 2, "共2张照片，当前第1张 / a.jpg", "松开以导入 2 张照片"},
        {"zh_TW", 1, "共1張照片，目前第1張 / a.jpg", "放開以匯入 1 張照片"},
        {"zh_TW", 5, "共5張照片，目前第1張 / a.jpg", "放開以匯入 5 張照片"},
    };
    for (const auto& c : cases) {
        const S& s = S::load(QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(s.imageListInfo(c.count, 1, QStringLiteral("a.jpg")), QString::fromUtf8(c.list))
            << c.locale;
        EXPECT_EQ(s.dropToImport(c.count), QString::fromUtf8(c.drop)) << c.locale;
    }
    EXPECT_EQ(S::load(QLocale(QStringLiteral("en"))).messageConfirmImport(1),
              "Are you sure you want to import 1 file?");
    // The export summary counts the same way.
    EXPECT_EQ(S::current().exportSummaryWrote(1, "~/x"), "Wrote 1 photo to ~/x.");
}

} // namespace
