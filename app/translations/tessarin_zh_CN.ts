<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TForm1</name>
    <message>
        <source>QR code picture</source>
        <translation>二维码图片</translation>
    </message>
    <message>
        <source>The opened or pasted picture, one pixel per screen pixel, with its red grid; its context menu pastes a picture</source>
        <translation>打开或粘贴的图片，按屏幕像素一比一显示，带红色网格；右键菜单可粘贴图片</translation>
    </message>
    <message>
        <source>Picture with grid</source>
        <translation>带网格的图片</translation>
    </message>
    <message>
        <source>The picture of the QR code with a red grid of N by N cells</source>
        <translation>二维码图片，叠加 N × N 个格子的红色网格</translation>
    </message>
    <message>
        <source>Choose a BMP file and show it with its grid</source>
        <translation>选择一个 BMP 文件，带网格显示</translation>
    </message>
    <message>
        <source>QR code text picture</source>
        <translation>二维码文字图</translation>
    </message>
    <message>
        <source>The text picture: one line per row of cells, one character per cell</source>
        <translation>文字图：每行格子一行文字，每个格子一个字符</translation>
    </message>
    <message>
        <source>Number of lines</source>
        <translation>行数</translation>
    </message>
    <message>
        <source>N, the number of cells per side</source>
        <translation>N，每边的格子数</translation>
    </message>
    <message>
        <source>Picture verdict</source>
        <translation>图片判断</translation>
    </message>
    <message>
        <source>What the picture holds and which count lines up with its code</source>
        <translation>图片中有什么，以及哪个格数与其中的码对齐</translation>
    </message>
    <message>
        <source>Picture action</source>
        <translation>图片操作</translation>
    </message>
    <message>
        <source>Puts the count that lines up in the count field, or writes the code exactly</source>
        <translation>把对齐的格数填入格数框，或精确写出这个码</translation>
    </message>
    <message>
        <source>Text picture verdict</source>
        <translation>文字图判断</translation>
    </message>
    <message>
        <source>Whether the text picture scans as the picture&apos;s code</source>
        <translation>文字图能否扫出图片中的码</translation>
    </message>
    <message>
        <source>Read one pixel per cell and write the text picture</source>
        <translation>每个格子读取一个像素，写出文字图</translation>
    </message>
    <message>
        <source>The clipboard holds no picture to paste</source>
        <translation>剪贴板中没有可粘贴的图片</translation>
    </message>
    <message>
        <source>Use %1</source>
        <translation>使用 %1</translation>
    </message>
    <message>
        <source>Write the code exactly</source>
        <translation>精确写出这个码</translation>
    </message>
    <message>
        <source>Paste Picture</source>
        <translation>粘贴图片</translation>
    </message>
    <message>
        <source>Pasted text verdict</source>
        <translation>粘贴后文字的判定</translation>
    </message>
    <message>
        <source>Whether the text picture reads as pasted, drawn in a real font and seen by a camera</source>
        <translation>文字图粘贴后以真实字体显示、由相机拍摄时能否识读</translation>
    </message>
</context>
<context>
    <name>Verdicts</name>
    <message>
        <source>QR code, %1 x %1 modules: the count %2 lines up with them.</source>
        <translation>二维码，%1 × %1 个模块：格数 %2 与模块对齐。</translation>
    </message>
    <message>
        <source>QR code, %1 x %1 modules: a count of %2 lines up with them.</source>
        <translation>二维码，%1 × %1 个模块：格数 %2 与模块对齐。</translation>
    </message>
    <message>
        <source>QR code, %1 x %1 modules: no count lines up with them.</source>
        <translation>二维码，%1 × %1 个模块：没有格数与模块对齐。</translation>
    </message>
    <message>
        <source>QR code, %1 x %1 modules: a count of %2 lines up with them, but the code is light on dark.</source>
        <translation>二维码，%1 × %1 个模块：格数 %2 与模块对齐，但这个码是深底浅码。</translation>
    </message>
    <message>
        <source>QR code, %1 x %1 modules: a count of %2 lines up with them, but its dark modules are not pure black.</source>
        <translation>二维码，%1 × %1 个模块：格数 %2 与模块对齐，但深色模块不是纯黑。</translation>
    </message>
    <message>
        <source>QR code, %1 x %1 modules: too damaged to write exactly.</source>
        <translation>二维码，%1 × %1 个模块：损坏太多，无法精确写出。</translation>
    </message>
    <message>
        <source>Written exactly: %1 of %2 sampled modules corrected.</source>
        <translation>已精确写出：采样的 %2 个模块中纠正了 %1 个。</translation>
    </message>
    <message>
        <source>The text picture scans as the picture&apos;s code: %1.</source>
        <translation>文字图能扫出图片中的码：%1。</translation>
    </message>
    <message>
        <source>The text picture scans only as a %1-module code %2 cells wide: check the count.</source>
        <translation>文字图只能扫成 %2 格宽的 %1 模块码：请检查格数。</translation>
    </message>
    <message>
        <source>The text picture does not scan as the picture&apos;s code; a count of %1 lines up.</source>
        <translation>文字图扫不出图片中的码；格数 %1 才对齐。</translation>
    </message>
    <message>
        <source>The text picture does not scan as the picture&apos;s code.</source>
        <translation>文字图扫不出图片中的码。</translation>
    </message>
    <message>
        <source>As pasted, %1 px %2: reads up to line height %3.</source>
        <translation>粘贴后，%1 像素 %2：行高不超过 %3 时可识读。</translation>
    </message>
    <message>
        <source>As pasted, %1 px %2: does not read.</source>
        <translation>粘贴后，%1 像素 %2：无法识读。</translation>
    </message>
    <message>
        <source>On a dark background, only with the glyphs swapped.</source>
        <translation>深色背景上，须对调两个字符才可识读。</translation>
    </message>
    <message>
        <source>On a dark background, not even swapped.</source>
        <translation>深色背景上，对调字符也无法识读。</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
</context>
</TS>
