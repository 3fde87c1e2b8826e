<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The English plural forms of the catalog's numerus messages; every other
     English text is the source text itself. -->
<TS version="2.1" language="en">
<context>
    <name>S</name>
    <message numerus="yes">
        <source>Added %n photo(s)</source>
        <comment>messagePhotosAdded</comment>
        <translation>
            <numerusform>Added %n photo</numerusform>
            <numerusform>Added %n photos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n already in the list</source>
        <comment>messagePhotosAlreadyThere</comment>
        <translation>
            <numerusform>%n was already in the list</numerusform>
            <numerusform>%n were already in the list</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Drop to import %n photo(s)</source>
        <comment>dropToImport</comment>
        <translation>
            <numerusform>Drop to import %n photo</numerusform>
            <numerusform>Drop to import %n photos</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Are you sure you want to import %n file(s)?</source>
        <comment>messageConfirmImport</comment>
        <translation>
            <numerusform>Are you sure you want to import %n file?</numerusform>
            <numerusform>Are you sure you want to import %n files?</numerusform>
        </translation>
    </message>
</context>
</TS>
