<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh">
<context>
    <name>S</name>
    <message>
        <location filename="../S.cpp" line="100"/>
        <source>Add</source>
        <comment>add</comment>
        <translation>新增</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="104"/>
        <source>Apply to all</source>
        <comment>applyAll</comment>
        <translation>应用到所有</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="108"/>
        <source>Basic Information</source>
        <comment>basicInfoTitle</comment>
        <translation>基础属性</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="112"/>
        <source>Border Settings</source>
        <comment>borderSettings</comment>
        <translation>边框配置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="116"/>
        <source>Browse</source>
        <comment>browse</comment>
        <translation>浏览</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="120"/>
        <source>Camera Brand</source>
        <comment>cameraBrand</comment>
        <translation>相机品牌</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="124"/>
        <source>Camera Logo</source>
        <comment>cameraLogo</comment>
        <translation>相机LOGO</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="128"/>
        <source>Camera Manufacturer</source>
        <comment>cameraMake</comment>
        <translation>相机厂商</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="132"/>
        <source>Camera Model</source>
        <comment>cameraModel</comment>
        <translation>相机型号</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="136"/>
        <source>Cancel</source>
        <comment>cancel</comment>
        <translation>取消</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="140"/>
        <source>close</source>
        <comment>close</comment>
        <translation>关</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="144"/>
        <source>Confirm</source>
        <comment>confirm</comment>
        <translation>确定</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="148"/>
        <source>Custom Logo</source>
        <comment>customLogo</comment>
        <translation>自定义Logo</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="152"/>
        <source>Datetime+Filename</source>
        <comment>datetimeFilename</comment>
        <translation>日期时间+文件名</translation>
    </message>
    <message>
        <source>Shooting date+Filename</source>
        <comment>shootdateFilename</comment>
        <translation>拍摄日期+文件名</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="156"/>
        <source>Delete</source>
        <comment>delete</comment>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="160"/>
        <source>Export</source>
        <comment>executeExport</comment>
        <translation>执行导出</translation>
    </message>
    <message>
        <source>Export all</source>
        <comment>exportAll</comment>
        <translation>全部导出</translation>
    </message>
    <message>
        <source>Export selected</source>
        <comment>exportSelected</comment>
        <translation>导出所选</translation>
    </message>
    <message>
        <source>Canceling…</source>
        <comment>exportCanceling</comment>
        <translation>正在取消…</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="164"/>
        <source>Import &amp; Export Configuration</source>
        <comment>exportTitle</comment>
        <translation>导入导出设置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="168"/>
        <source>Exposure Time</source>
        <comment>exposureTime</comment>
        <translation>快门</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="172"/>
        <source>Aperture</source>
        <comment>fNumber</comment>
        <translation>光圈</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="176"/>
        <source>File Name</source>
        <comment>fileName</comment>
        <translation>文件名</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="180"/>
        <source>File Naming</source>
        <comment>fileNaming</comment>
        <translation>文件命名</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="184"/>
        <source>File Size</source>
        <comment>fileSize</comment>
        <translation>文件大小</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="188"/>
        <source>Filename+No</source>
        <comment>filenameNo</comment>
        <translation>文件名+编号</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="192"/>
        <source>Fit</source>
        <comment>fit</comment>
        <translation>适合</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="196"/>
        <source>Flash</source>
        <comment>flashLight</comment>
        <translation>闪光灯</translation>
    </message>
    <message>
        <source>Fired</source>
        <comment>flashFired</comment>
        <translation>已闪光</translation>
    </message>
    <message>
        <source>Not fired</source>
        <comment>flashNotFired</comment>
        <translation>未闪光</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="200"/>
        <source>Focal Length</source>
        <comment>focalLength</comment>
        <translation>焦距</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="208"/>
        <source>35mm Equivalent</source>
        <comment>focalLength35</comment>
        <translation>35mm 等效焦距</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="212"/>
        <source>Exposure Compensation</source>
        <comment>exposureBias</comment>
        <translation>曝光补偿</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="216"/>
        <source>Film Simulation</source>
        <comment>filmSimulation</comment>
        <translation>胶片模拟</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="204"/>
        <source>GPS Info</source>
        <comment>gpsInfo</comment>
        <translation>GPS信息</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="208"/>
        <source>Image Dimensions</source>
        <comment>imageDimensions</comment>
        <translation>图片尺寸</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="212"/>
        <source>Total %1 photos, currently showing %2 / %3</source>
        <comment>imageListInfo</comment>
        <translation>共%1张照片，当前第%2张 / %3</translation>
    </message>
    <message numerus="yes">
        <source>Added %n photo(s)</source>
        <comment>messagePhotosAdded</comment>
        <translation>
            <numerusform>已添加 %n 张照片</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already in the list</source>
        <comment>messagePhotosAlreadyThere</comment>
        <translation>
            <numerusform>%n 张已在列表中</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, %2</source>
        <comment>messagePhotosAddedJoin</comment>
        <translation>%1，%2</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <comment>removeFromList</comment>
        <translation>从列表中移除</translation>
    </message>
    <message>
        <source>Clear list</source>
        <comment>clearList</comment>
        <translation>清空列表</translation>
    </message>
    <message>
        <source>Total 1 photo, currently showing %1 / %2</source>
        <comment>imageListInfo</comment>
        <translation>共1张照片，当前第%1张 / %2</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="217"/>
        <source>Image Size</source>
        <comment>imageSize</comment>
        <translation>图片尺寸</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="221"/>
        <source>ISO</source>
        <comment>isoSpeed</comment>
        <translation>ISO</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="225"/>
        <source>Add Custom Text</source>
        <comment>labelAddCustomText</comment>
        <translation>添加自定义文本</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="229"/>
        <source>Color</source>
        <comment>labelColor</comment>
        <translation>颜色</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="233"/>
        <source>Custom(Address)</source>
        <comment>labelCustomAddress</comment>
        <translation>自定义（地址）</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="237"/>
        <source>Custom(General)</source>
        <comment>labelCustomCommon</comment>
        <translation>自定义（通用）</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="241"/>
        <source>Custom Text Type</source>
        <comment>labelCustomTextType</comment>
        <translation>自定义文本类型</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="245"/>
        <source>Font Family</source>
        <comment>labelFontFamily</comment>
        <translation>字体</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="249"/>
        <source>Font style</source>
        <comment>labelFontStyle</comment>
        <translation>字体样式</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="253"/>
        <source>Interface Language</source>
        <comment>labelInterfaceLanguage</comment>
        <translation>界面语言</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>labelLanguage</comment>
        <translation>语言</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="257"/>
        <source>Letter spacing</source>
        <comment>labelLetterSpacing</comment>
        <translation>字间距</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="261"/>
        <source>Logo Image Selection</source>
        <comment>labelLogoImageSelection</comment>
        <translation>Logo图片选择</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="265"/>
        <source>Logo Name</source>
        <comment>labelName</comment>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="269"/>
        <source>No Image</source>
        <comment>labelNoPicture</comment>
        <translation>无图片</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="273"/>
        <source>Required</source>
        <comment>labelRequired</comment>
        <translation>必填</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="277"/>
        <source>Revert</source>
        <comment>labelRevert</comment>
        <translation>还原</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="281"/>
        <source>Scale</source>
        <comment>labelScale</comment>
        <translation>比例</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="293"/>
        <source>Text And Logo</source>
        <comment>labelShowTextAndLogo</comment>
        <translation>显示文字和Logo</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="297"/>
        <source>System Settings</source>
        <comment>labelSystemSettings</comment>
        <translation>系统设置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="301"/>
        <source>Template options</source>
        <comment>labelTemplateSettings</comment>
        <translation>模板选项</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="305"/>
        <source>Template</source>
        <comment>labelTemplte</comment>
        <translation>模板</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="309"/>
        <source>Add Custom Text</source>
        <comment>labelTitleAddCustomText</comment>
        <translation>添加自定义文本</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="313"/>
        <source>Update</source>
        <comment>labelUpdate</comment>
        <translation>更新</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="317"/>
        <source>Logo Display Value</source>
        <comment>labelValue</comment>
        <translation>显示值</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="321"/>
        <source>Chinese(Taiwan) - 中文（台灣）</source>
        <comment>languageChineseTw</comment>
        <translation>繁体中文（台湾）- Chinese (Taiwan)</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="325"/>
        <source>English - English</source>
        <comment>languageEnglish</comment>
        <translation>英文 - English</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="329"/>
        <source>Simplified Chinese - 简体中文</source>
        <comment>languageSimplifiedChinese</comment>
        <translation>简体中文 - Simplified Chinese</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="333"/>
        <source>Last Modified</source>
        <comment>lastModified</comment>
        <translation>修改时间</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="337"/>
        <source>Lens Manufacturer</source>
        <comment>lensMake</comment>
        <translation>镜头厂商</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="341"/>
        <source>Lens Model</source>
        <comment>lensModel</comment>
        <translation>镜头型号</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="345"/>
        <source>Loading</source>
        <comment>loading</comment>
        <translation>加载中</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="349"/>
        <source>Manufacturer</source>
        <comment>manufacturer</comment>
        <translation>厂商</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="353"/>
        <source>Added successfully!</source>
        <comment>messageAddSuccess</comment>
        <translation>新增成功！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="357"/>
        <source>Are you sure you want to apply this template to all photos? After applying, all custom settings for the photos will be reset.</source>
        <comment>messageApplyToAll</comment>
        <translation>确定将该模板应用到所有照片？应用后，所有照片的自定义设置将被还原。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="363"/>
        <source>After switching templates, custom settings will be reset to default!</source>
        <comment>messageChangeTemplateInfo</comment>
        <translation>切换模板后，自定义设置内容将被还原！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="368"/>
        <source>Confirm delete?</source>
        <comment>messageConfirmDelete</comment>
        <translation>确认删除该记录？</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="372"/>
        <source>Are you sure you want to delete this custom text?</source>
        <comment>messageConfirmDeleteCustomText</comment>
        <translation>确定删除此自定义文本？</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="376"/>
        <source>Are you sure you want to exit the application?</source>
        <comment>messageConfirmExit</comment>
        <translation>确认退出程序？</translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to import %n file(s)?</source>
        <comment>messageConfirmImport</comment>
        <translation>
            <numerusform>确定导入 %n 个文件？</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../S.cpp" line="385"/>
        <source>The number of custom text fields exceeds the limit. A maximum of 5 custom text fields are allowed!</source>
        <comment>messageCustomTextCountNotValid</comment>
        <translation>自定义文本字段数量超过限制，最多允许5个自定义文本！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="391"/>
        <source>A record with the display value %1 already exists!</source>
        <comment>messageDisplayValueInfo</comment>
        <translation>显示值为 %1 的记录已经存在，请修改显示值！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="395"/>
        <source>%1 completed, exporting image %2 ...</source>
        <comment>messageExportProcessInfo</comment>
        <translation>已完成 %1，正在导出图片 %2 ...</translation>
    </message>
    <message>
        <source>Exporting %1 of %2</source>
        <comment>exportProgress</comment>
        <translation>正在导出第 %1 张，共 %2 张</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="399"/>
        <source>Saved under a new name: an earlier photo of this export has the same name.</source>
        <comment>messageExportRenamed</comment>
        <translation>以下照片与本次导出中较早的照片同名，已加编号保存。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="399"/>
        <source>Saved under a new name: a file of the same name in the folder was not written by a Quorvel export, and such files are never replaced.</source>
        <comment>messageExportRenamedForeign</comment>
        <translation>以下照片已加编号保存：文件夹中的同名文件不是 Quorvel 导出的，这样的文件不会被覆盖。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="399"/>
        <source>Saved under a new name: a read-only file of the same name is in the folder, and it is never replaced.</source>
        <comment>messageExportRenamedReadOnly</comment>
        <translation>以下照片已加编号保存：文件夹中有同名的只读文件，它不会被覆盖。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="399"/>
        <source>The logo could not be drawn on these photos; the brand name is printed in its place.</source>
        <comment>messageExportLogoNotDrawn</comment>
        <translation>以下照片的标志无法绘制，已在其位置印上品牌名称。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="399"/>
        <source>Export completed!</source>
        <comment>messageExportSuccess</comment>
        <translation>导出完成！</translation>
    </message>
    <message>
        <source>Wrote 1 photo to %1.</source>
        <comment>exportSummaryWrote</comment>
        <translation>已将 1 张照片写入 %1。</translation>
    </message>
    <message>
        <source>Wrote %1 photos to %2.</source>
        <comment>exportSummaryWrote</comment>
        <translation>已将 %1 张照片写入 %2。</translation>
    </message>
    <message>
        <source>Wrote %1 of 1 photo to %2.</source>
        <comment>exportSummaryWroteOf</comment>
        <translation>1 张照片中已写入 %1 张到 %2。</translation>
    </message>
    <message>
        <source>Wrote %1 of %2 photos to %3.</source>
        <comment>exportSummaryWroteOf</comment>
        <translation>%2 张照片中已写入 %1 张到 %3。</translation>
    </message>
    <message>
        <source>Export canceled.</source>
        <comment>exportSummaryCanceled</comment>
        <translation>导出已取消。</translation>
    </message>
    <message>
        <source>1 could not be written:</source>
        <comment>exportSummaryFailed</comment>
        <translation>1 张无法写入：</translation>
    </message>
    <message>
        <source>%1 could not be written:</source>
        <comment>exportSummaryFailed</comment>
        <translation>%1 张无法写入：</translation>
    </message>
    <message>
        <source>1 was skipped, the import could not read it:</source>
        <comment>exportSummarySkipped</comment>
        <translation>跳过 1 张导入时无法读取的照片：</translation>
    </message>
    <message>
        <source>%1 were skipped, the import could not read them:</source>
        <comment>exportSummarySkipped</comment>
        <translation>跳过 %1 张导入时无法读取的照片：</translation>
    </message>
    <message>
        <source>1 was written losslessly.</source>
        <comment>exportSummaryLossless</comment>
        <translation>1 张为无损写入。</translation>
    </message>
    <message>
        <source>%1 were written losslessly.</source>
        <comment>exportSummaryLossless</comment>
        <translation>%1 张为无损写入。</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <comment>showInFolder</comment>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="403"/>
        <source>Process Failed!</source>
        <comment>messageFailed</comment>
        <translation>操作失败!</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="407"/>
        <source>Only JPEG, HEIC, PNG, TIFF, WebP and camera RAW photos are supported.</source>
        <comment>messageFileTypeRestrict</comment>
        <translation>仅支持 JPEG、HEIC、PNG、TIFF、WebP 和相机 RAW 格式的照片。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="411"/>
        <source>Name and display value are required fields!</source>
        <comment>messageLabelAndValueMust</comment>
        <translation>名称及显示值为必填项，请输入相关信息！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="415"/>
        <source>Only &apos;PNG&apos; format is supported</source>
        <comment>messageOnlySupportPng</comment>
        <translation>仅支持PNG格式</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="419"/>
        <source>Updated successfully!</source>
        <comment>messageUpdateSuccess</comment>
        <translation>修改成功！</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="423"/>
        <source>Modify</source>
        <comment>modify</comment>
        <translation>修改</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="427"/>
        <source>Modification Date</source>
        <comment>modifyDate</comment>
        <translation>修改时间</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="431"/>
        <source>No file selected</source>
        <comment>noFileSelected</comment>
        <translation>未选择文件</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="435"/>
        <source>Not set</source>
        <comment>notSet</comment>
        <translation>未设置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="439"/>
        <source>open</source>
        <comment>open</comment>
        <translation>开</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="443"/>
        <source>Photo List</source>
        <comment>photoList</comment>
        <translation>照片列表</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="447"/>
        <source>Place</source>
        <comment>place</comment>
        <translation>地点</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="451"/>
        <source>%1° E</source>
        <comment>placeEast</comment>
        <translation>东经%1°</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="455"/>
        <source>%1° N</source>
        <comment>placeNorth</comment>
        <translation>北纬%1°</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="459"/>
        <source>, </source>
        <comment>placeSeparator</comment>
        <translation>，</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="463"/>
        <source>%1° S</source>
        <comment>placeSouth</comment>
        <translation>南纬%1°</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="467"/>
        <source>%1° W</source>
        <comment>placeWest</comment>
        <translation>西经%1°</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="471"/>
        <source>Prompt</source>
        <comment>prompt</comment>
        <translation>提示</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="475"/>
        <source>Address</source>
        <comment>radioLabelAddress</comment>
        <translation>地址</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="479"/>
        <source>General</source>
        <comment>radioLabelCommon</comment>
        <translation>通用</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="483"/>
        <source>Save Location</source>
        <comment>saveLocation</comment>
        <translation>保存位置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="487"/>
        <source>Select Image</source>
        <comment>selectImage</comment>
        <translation>选择图片</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="491"/>
        <source>Select Photo</source>
        <comment>selectPhoto</comment>
        <translation>选择照片</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="495"/>
        <source>Shooting Date</source>
        <comment>shootingDate</comment>
        <translation>拍摄日期</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="499"/>
        <source>Software</source>
        <comment>software</comment>
        <translation>软件</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="503"/>
        <source>Target Files</source>
        <comment>targetFiles</comment>
        <translation>目标文件</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="519"/>
        <source>Template Settings</source>
        <comment>templateSettings</comment>
        <translation>模板设置</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="523"/>
        <source>Quorvel</source>
        <comment>title</comment>
        <translation>Quorvel</translation>
    </message>
    <message>
        <source>Unreadable</source>
        <comment>labelUnreadable</comment>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>Photos that could not be read: %1</source>
        <comment>messageImportUnreadable</comment>
        <translation>无法读取的照片：%1 张</translation>
    </message>
    <message>
        <source>This photo could not be read</source>
        <comment>messagePhotoUnreadable</comment>
        <translation>无法读取这张照片</translation>
    </message>
    <message>
        <source>No file name</source>
        <comment>reasonNoFileName</comment>
        <translation>没有文件名</translation>
    </message>
    <message>
        <source>It is a folder, not a file</source>
        <comment>reasonIsFolder</comment>
        <translation>这是文件夹，不是文件</translation>
    </message>
    <message>
        <source>It is not a regular file</source>
        <comment>reasonNotRegularFile</comment>
        <translation>这不是普通文件</translation>
    </message>
    <message>
        <source>The file is larger than %1</source>
        <comment>reasonFileTooLarge</comment>
        <translation>文件大于 %1</translation>
    </message>
    <message>
        <source>The file does not exist</source>
        <comment>reasonFileMissing</comment>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>A folder on its path does not exist</source>
        <comment>reasonPathFolderMissing</comment>
        <translation>路径中的某个文件夹不存在</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <comment>reasonPermissionDenied</comment>
        <translation>没有权限</translation>
    </message>
    <message>
        <source>Too many symbolic links</source>
        <comment>reasonTooManyLinks</comment>
        <translation>符号链接过多</translation>
    </message>
    <message>
        <source>The file name is too long</source>
        <comment>reasonNameTooLong</comment>
        <translation>文件名过长</translation>
    </message>
    <message>
        <source>The device reported an input/output error</source>
        <comment>reasonIoError</comment>
        <translation>设备报告了输入/输出错误</translation>
    </message>
    <message>
        <source>No space left on the device</source>
        <comment>reasonDiskFull</comment>
        <translation>设备上没有剩余空间</translation>
    </message>
    <message>
        <source>The device is read-only</source>
        <comment>reasonReadOnlyDevice</comment>
        <translation>设备为只读</translation>
    </message>
    <message>
        <source>The folder does not exist</source>
        <comment>reasonFolderMissing</comment>
        <translation>文件夹不存在</translation>
    </message>
    <message>
        <source>No target path</source>
        <comment>reasonNoTargetPath</comment>
        <translation>没有目标路径</translation>
    </message>
    <message>
        <source>A file of that name exists</source>
        <comment>reasonFileExists</comment>
        <translation>已有同名文件</translation>
    </message>
    <message>
        <source>The photo is damaged (it ends early)</source>
        <comment>reasonPhotoTruncated</comment>
        <translation>照片已损坏（文件提前结束）</translation>
    </message>
    <message>
        <source>The photo is damaged</source>
        <comment>reasonPhotoDamaged</comment>
        <translation>照片已损坏</translation>
    </message>
    <message>
        <source>This RAW file holds no large preview</source>
        <comment>reasonNoLargePreview</comment>
        <translation>此 RAW 文件不含大尺寸预览图</translation>
    </message>
    <message>
        <source>The photo could not be decoded</source>
        <comment>reasonPhotoNotDecoded</comment>
        <translation>无法解码照片</translation>
    </message>
    <message>
        <source>The photo is too large (%1 x %2)</source>
        <comment>reasonPhotoTooLarge</comment>
        <translation>照片过大（%1 x %2）</translation>
    </message>
    <message>
        <source>The photo is too large</source>
        <comment>reasonPhotoTooLargeUnsized</comment>
        <translation>照片过大</translation>
    </message>
    <message>
        <source>The photo is too small to frame</source>
        <comment>reasonPhotoTooSmall</comment>
        <translation>照片太小，无法加边框</translation>
    </message>
    <message>
        <source>The framed photo would be too large (%1 x %2)</source>
        <comment>reasonFrameTooLarge</comment>
        <translation>加边框后的照片会过大（%1 x %2）</translation>
    </message>
    <message>
        <source>The photo could not be decoded for the preview</source>
        <comment>reasonPreviewNotDecoded</comment>
        <translation>无法解码照片以供预览</translation>
    </message>
    <message>
        <source>No photo to frame</source>
        <comment>reasonNoPhotoToFrame</comment>
        <translation>没有可加边框的照片</translation>
    </message>
    <message>
        <source>The size of %1 is unknown</source>
        <comment>reasonPhotoSizeUnknown</comment>
        <translation>%1 的尺寸未知</translation>
    </message>
    <message>
        <source>The photo changed on disk after it was imported</source>
        <comment>reasonPhotoChangedAfterImport</comment>
        <translation>照片在导入后已在磁盘上被修改</translation>
    </message>
    <message>
        <source>The photo changed on disk during the export</source>
        <comment>reasonPhotoChangedDuringExport</comment>
        <translation>照片在导出期间已在磁盘上被修改</translation>
    </message>
    <message>
        <source>the framed image could not be composed</source>
        <comment>reasonFrameNotComposed</comment>
        <translation>无法合成加边框的图像</translation>
    </message>
    <message>
        <source>No free file name: %1 and %2 numbered names exist</source>
        <comment>reasonNoFreeFileName</comment>
        <translation>没有可用的文件名：%1 及 %2 个带编号的名称都已存在</translation>
    </message>
    <message>
        <source>The logo %1 could not be drawn (%2); the brand name is printed in its place</source>
        <comment>reasonLogoNotDrawn</comment>
        <translation>无法绘制标志 %1（%2），已在其位置印上品牌名称</translation>
    </message>
    <message>
        <source>its picture is empty</source>
        <comment>reasonLogoPictureEmpty</comment>
        <translation>其图片为空</translation>
    </message>
    <message>
        <source>it has no picture file</source>
        <comment>reasonLogoNoPictureFile</comment>
        <translation>它没有图片文件</translation>
    </message>
    <message>
        <source>its picture file %1: %2</source>
        <comment>reasonLogoFileUnreadable</comment>
        <translation>其图片文件 %1：%2</translation>
    </message>
    <message>
        <source>its picture file %1 is empty</source>
        <comment>reasonLogoFileEmpty</comment>
        <translation>其图片文件 %1 为空</translation>
    </message>
    <message>
        <source>its picture cannot be decoded</source>
        <comment>reasonLogoNotDecoded</comment>
        <translation>其图片无法解码</translation>
    </message>
    <message>
        <source>its picture cannot be decoded (%1)</source>
        <comment>reasonLogoNotDecodedWhy</comment>
        <translation>其图片无法解码（%1）</translation>
    </message>
    <message>
        <source>The logo picture could not be drawn</source>
        <comment>reasonLogoPictureNotDrawn</comment>
        <translation>无法绘制标志图片</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <comment>reasonJsonNotRegularFile</comment>
        <translation>它不是普通文件</translation>
    </message>
    <message>
        <source>it is larger than 4 MB</source>
        <comment>reasonJsonTooLarge</comment>
        <translation>它大于 4 MB</translation>
    </message>
    <message>
        <source>it does not hold a JSON object</source>
        <comment>reasonJsonNotObject</comment>
        <translation>它不包含 JSON 对象</translation>
    </message>
    <message>
        <source>The preset %1: %2</source>
        <comment>reasonPresetProblem</comment>
        <translation>预设 %1：%2</translation>
    </message>
    <message>
        <source>it has %1 custom texts; the first %2 are used</source>
        <comment>reasonPresetTextsCut</comment>
        <translation>它有 %1 个自定义文字，只使用前 %2 个</translation>
    </message>
    <message>
        <source>The name overrides in %1 cannot be read (%2); the built-in ones are used</source>
        <comment>reasonOverridesUnreadable</comment>
        <translation>无法读取 %1 中的相机和镜头名称（%2），已改用内置名称</translation>
    </message>
    <message>
        <source>%1 holds %2 names; the first %3 are used, the others ignored</source>
        <comment>reasonOverridesCut</comment>
        <translation>%1 中有 %2 个名称，只使用前 %3 个，其余的已忽略</translation>
    </message>
    <message>
        <source>The save location no longer exists</source>
        <comment>messageSaveLocationGone</comment>
        <translation>保存位置已不存在</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="352"/>
        <source>No photo yet</source>
        <comment>noPhotoYet</comment>
        <translation>还没有照片</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="352"/>
        <source>Drop photos here or choose Select Photo (Ctrl+O)</source>
        <comment>emptyPreviewHint</comment>
        <translation>将照片拖到这里，或点击“选择照片”(Ctrl+O)</translation>
    </message>
    <message numerus="yes">
        <source>Drop to import %n photo(s)</source>
        <comment>dropToImport</comment>
        <translation>
            <numerusform>松开以导入 %n 张照片</numerusform>
        </translation>
    </message>
    <message>
        <location filename="../S.cpp" line="352"/>
        <source>These files are not photos</source>
        <comment>dropNotPhotos</comment>
        <translation>这些文件不是照片</translation>
    </message>
    <message>
        <source>These photos are already in the list</source>
        <comment>dropAlreadyThere</comment>
        <translation>这些照片已在列表中</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="104"/>
        <source>Add font…</source>
        <comment>addFont</comment>
        <translation>添加字体…</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="423"/>
        <source>&quot;%1&quot; is not a font file Quorvel can use. It was not added.</source>
        <comment>messageFontNotAdded</comment>
        <translation>“%1”不是 Quorvel 可用的字体文件，未添加。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="427"/>
        <source>&quot;%1&quot; could not be copied into Quorvel&apos;s font folder. It was not added.</source>
        <comment>messageFontNotSaved</comment>
        <translation>无法将“%1”复制到 Quorvel 的字体文件夹，未添加。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="427"/>
        <source>&quot;%1&quot; is larger than %2 MB, the most a font file may be. It was not added.</source>
        <comment>messageFontTooLarge</comment>
        <translation>“%1”大于 %2 MB，超过了字体文件的上限，未添加。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="427"/>
        <source>With &quot;%1&quot; Quorvel&apos;s fonts would take more than %2 MB together. Remove a font first. It was not added.</source>
        <comment>messageFontFolderFull</comment>
        <translation>加上“%1”后，Quorvel 的字体合计将超过 %2 MB。请先删除一个字体。未添加。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="427"/>
        <source>&quot;%1&quot; draws no visible letters (its glyphs are empty or broken). It was not added.</source>
        <comment>messageFontDrawsNothing</comment>
        <translation>“%1”无法绘制出可见的字母（字形为空或已损坏），未添加。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="439"/>
        <source>Remove the font &quot;%1&quot;? Texts that use it change to the default font.</source>
        <comment>messageRemoveFont</comment>
        <translation>删除字体“%1”？使用该字体的文本将改用默认字体。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="507"/>
        <source>Remove font</source>
        <comment>removeFont</comment>
        <translation>删除字体</translation>
    </message>
    <message>
        <source>Preset</source>
        <comment>labelPreset</comment>
        <translation>预设</translation>
    </message>
    <message>
        <source>Save as preset…</source>
        <comment>savePreset</comment>
        <translation>另存为预设…</translation>
    </message>
    <message>
        <source>Rename…</source>
        <comment>renamePreset</comment>
        <translation>重命名…</translation>
    </message>
    <message>
        <source>Use for new photos</source>
        <comment>useForNewPhotos</comment>
        <translation>用于新照片</translation>
    </message>
    <message>
        <source>Preset name:</source>
        <comment>presetName</comment>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>Delete the preset &quot;%1&quot;?</source>
        <comment>messageConfirmDeletePreset</comment>
        <translation>删除预设“%1”？</translation>
    </message>
    <message>
        <source>A preset named &quot;%1&quot; already exists. Replace it?</source>
        <comment>messagePresetExists</comment>
        <translation>名为“%1”的预设已存在，是否替换？</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is the name of the built-in preset; please choose another.</source>
        <comment>messagePresetNameReserved</comment>
        <translation>“%1”是内置预设的名称，请换一个名称。</translation>
    </message>
    <message>
        <source>The preset could not be saved: %1</source>
        <comment>messagePresetNotSaved</comment>
        <translation>预设无法保存：%1</translation>
    </message>
    <message>
        <source>Colour</source>
        <comment>frameColour</comment>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Auto from photo</source>
        <comment>frameAutoColour</comment>
        <translation>取自照片</translation>
    </message>
    <message>
        <source>Border</source>
        <comment>borderWidth</comment>
        <translation>边框宽度</translation>
    </message>
    <message>
        <source>Facts</source>
        <comment>frameFacts</comment>
        <translation>参数</translation>
    </message>
    <message>
        <source>Date</source>
        <comment>dateFormat</comment>
        <translation>日期格式</translation>
    </message>
    <message>
        <source>As recorded</source>
        <comment>dateAsRecorded</comment>
        <translation>按原样</translation>
    </message>
    <message>
        <source>Save as layout…</source>
        <comment>saveAsLayout</comment>
        <translation>另存为布局…</translation>
    </message>
    <message>
        <source>Layout name:</source>
        <comment>layoutName</comment>
        <translation>布局名称：</translation>
    </message>
    <message>
        <source>There is a layout named &quot;%1&quot; already; please choose another name.</source>
        <comment>messageLayoutNameTaken</comment>
        <translation>已有名为“%1”的布局，请换一个名称。</translation>
    </message>
    <message>
        <source>The layout could not be saved: %1</source>
        <comment>messageLayoutNotSaved</comment>
        <translation>布局无法保存：%1</translation>
    </message>
    <message>
        <source>Apply the preset &quot;%1&quot; to all photos? Their own frame settings will be replaced.</source>
        <comment>messageApplyPresetToAll</comment>
        <translation>将预设“%1”应用到所有照片？照片原有的边框设置将被替换。</translation>
    </message>
    <message>
        <source>The settings could not be read, so Quorvel starts with its defaults. The old file is kept as %1.</source>
        <comment>messageSettingsReset</comment>
        <translation>无法读取设置，Quorvel 将使用默认设置启动。旧文件已保存为 %1。</translation>
    </message>
    <message>
        <source>The settings file %1 is not a regular file, so Quorvel starts with its defaults and remembers no changes while it is there.</source>
        <comment>messageSettingsNotAFile</comment>
        <translation>设置文件 %1 不是普通文件，Quorvel 将使用默认设置启动；该文件存在期间不会保存任何更改。</translation>
    </message>
    <message>
        <source>Camera and lens names</source>
        <comment>nameOverridesTitle</comment>
        <translation>相机和镜头名称</translation>
    </message>
    <message>
        <source>In the photo</source>
        <comment>labelNameInPhoto</comment>
        <translation>照片中的名称</translation>
    </message>
    <message>
        <source>On the frame</source>
        <comment>labelNameOnFrame</comment>
        <translation>边框上显示</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <comment>restoreDefaults</comment>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Every row needs a name on both sides.</source>
        <comment>messageNameOverrideIncomplete</comment>
        <translation>每一行的两侧都需要填写名称。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is listed more than once.</source>
        <comment>messageNameOverrideDuplicate</comment>
        <translation>“%1”出现了多次。</translation>
    </message>
    <message>
        <source>The names could not be saved: %1</source>
        <comment>messageNameOverridesNotSaved</comment>
        <translation>名称无法保存：%1</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Not written: the name is that of one of the imported photos, which is never replaced.</source>
        <comment>messageExportKeepsOriginal</comment>
        <translation>未写入：该文件名是导入的照片之一，原图不会被覆盖。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>JPEG Quality</source>
        <comment>exportQuality</comment>
        <translation>JPEG 质量</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Same as the photo</source>
        <comment>qualitySameAsPhoto</comment>
        <translation>与照片相同</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Keep the photo&apos;s JPEG data</source>
        <comment>keepJpegData</comment>
        <translation>保留照片的 JPEG 数据</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>A JPEG photo placed on a light frame is written as the camera made it: only the frame is encoded.</source>
        <comment>keepJpegDataTip</comment>
        <translation>放在浅色边框上的 JPEG 照片按相机原样写入：只编码边框。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Convert to sRGB</source>
        <comment>convertToSrgb</comment>
        <translation>转换为 sRGB</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>For sharing sites that ignore colour profiles. Otherwise a wide-gamut photo keeps its profile and the frame&apos;s colours are converted into it.</source>
        <comment>convertToSrgbTip</comment>
        <translation>适用于忽略色彩配置文件的分享网站。否则广色域照片保留其配置文件，边框颜色转换到该色彩空间。</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Long Edge</source>
        <comment>longEdge</comment>
        <translation>长边</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Original</source>
        <comment>longEdgeOriginal</comment>
        <translation>原始尺寸</translation>
    </message>
    <message>
        <source>Output Size</source>
        <comment>outputSize</comment>
        <translation>输出尺寸</translation>
    </message>
    <message>
        <source>Long edge %1 px</source>
        <comment>outputLongEdge</comment>
        <translation>长边 %1 px</translation>
    </message>
    <message>
        <source>Instagram portrait 1080 × 1350</source>
        <comment>sizeInstagramPortrait</comment>
        <translation>Instagram 竖图 1080 × 1350</translation>
    </message>
    <message>
        <source>Instagram square 1080 × 1080</source>
        <comment>sizeInstagramSquare</comment>
        <translation>Instagram 方图 1080 × 1080</translation>
    </message>
    <message>
        <source>Instagram story 1080 × 1920</source>
        <comment>sizeInstagramStory</comment>
        <translation>Instagram 快拍 1080 × 1920</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>Canvas Ratio</source>
        <comment>canvasRatio</comment>
        <translation>画布比例</translation>
    </message>
    <message>
        <location filename="../S.cpp" line="1"/>
        <source>As framed</source>
        <comment>ratioAsFramed</comment>
        <translation>按边框</translation>
    </message>
</context>
</TS>
