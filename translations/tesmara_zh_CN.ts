<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Prompts</name>
    <message>
        <source>错误：</source>
        <translation>错误：</translation>
    </message>
    <message>
        <source>信息：</source>
        <translation>信息：</translation>
    </message>
    <message>
        <source>NC 程序 (*.NC)</source>
        <translation>NC 程序 (*.NC)</translation>
    </message>
    <message>
        <source>确认：</source>
        <translation>确认：</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗？</source>
        <translation>%1 已存在。
要替换它吗？</translation>
    </message>
</context>
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>File Folder</source>
        <comment>Match Windows Explorer</comment>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驱动器</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>RememberedValues</name>
    <message>
        <source>记住的值和预设已损坏，本次运行不再使用：%1</source>
        <translation>记住的值和预设已损坏，本次运行不再使用：%1</translation>
    </message>
    <message>
        <source>无法读写记住的值和预设，本次运行不再使用：%1</source>
        <translation>无法读写记住的值和预设，本次运行不再使用：%1</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::HoleListPanel</name>
    <message>
        <source>修改</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>圆周孔…</source>
        <translation>圆周孔…</translation>
    </message>
    <message>
        <source>阵列孔…</source>
        <translation>阵列孔…</translation>
    </message>
    <message>
        <source>导入CSV…</source>
        <translation>导入CSV…</translation>
    </message>
    <message>
        <source>导入孔表</source>
        <translation>导入孔表</translation>
    </message>
    <message>
        <source>孔表 (*.csv *.txt);;所有文件 (*)</source>
        <translation>孔表 (*.csv *.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>导入DXF…</source>
        <translation>导入DXF…</translation>
    </message>
    <message>
        <source>导入 DXF 图中的圆</source>
        <translation>导入 DXF 图中的圆</translation>
    </message>
    <message>
        <source>DXF 图 (*.dxf);;所有文件 (*)</source>
        <translation>DXF 图 (*.dxf);;所有文件 (*)</translation>
    </message>
    <message>
        <source>圆心X</source>
        <translation>圆心X</translation>
    </message>
    <message>
        <source>圆心Y</source>
        <translation>圆心Y</translation>
    </message>
    <message>
        <source>圆直径</source>
        <translation>圆直径</translation>
    </message>
    <message>
        <source>孔数</source>
        <translation>孔数</translation>
    </message>
    <message>
        <source>起始角（度，可空）</source>
        <translation>起始角（度，可空）</translation>
    </message>
    <message>
        <source>圆周孔</source>
        <translation>圆周孔</translation>
    </message>
    <message>
        <source>首孔X</source>
        <translation>首孔X</translation>
    </message>
    <message>
        <source>首孔Y</source>
        <translation>首孔Y</translation>
    </message>
    <message>
        <source>X间距</source>
        <translation>X间距</translation>
    </message>
    <message>
        <source>Y间距</source>
        <translation>Y间距</translation>
    </message>
    <message>
        <source>X方向孔数</source>
        <translation>X方向孔数</translation>
    </message>
    <message>
        <source>Y方向孔数</source>
        <translation>Y方向孔数</translation>
    </message>
    <message>
        <source>阵列孔</source>
        <translation>阵列孔</translation>
    </message>
    <message>
        <source>导入孔表：%1</source>
        <translation>导入孔表：%1</translation>
    </message>
    <message>
        <source>导入 DXF：%1</source>
        <translation>导入 DXF：%1</translation>
    </message>
    <message>
        <source>只取直径（可空）</source>
        <translation>只取直径（可空）</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::HolePointsDialog</name>
    <message>
        <source>添加</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>将添加 %1 个孔（红色为第一个）</source>
        <translation>将添加 %1 个孔（红色为第一个）</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>第 %1 行：%2</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::MainWindow</name>
    <message>
        <source>Tesmara</source>
        <translation>Tesmara</translation>
    </message>
    <message>
        <source>确认：</source>
        <translation>确认：</translation>
    </message>
    <message>
        <source>工作区里有尚未汇出的程序。
现在退出，下次启动时它们会保存为“%1”。
要退出吗？</source>
        <translation>工作区里有尚未汇出的程序。
现在退出，下次启动时它们会保存为“%1”。
要退出吗？</translation>
    </message>
    <message>
        <source>谢谢使用！！</source>
        <translation>谢谢使用！！</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::OperationWindow</name>
    <message>
        <source>隐藏预览</source>
        <translation>隐藏预览</translation>
    </message>
    <message>
        <source>显示预览</source>
        <translation>显示预览</translation>
    </message>
    <message>
        <source>没有加入任何程序。</source>
        <translation>没有加入任何程序。</translation>
    </message>
    <message>
        <source>已把主程序加入工作区。</source>
        <translation>已把主程序加入工作区。</translation>
    </message>
    <message>
        <source>主程序在本次打开窗口后已加入过，这次没有再加入。</source>
        <translation>主程序在本次打开窗口后已加入过，这次没有再加入。</translation>
    </message>
    <message>
        <source>输出框是空的，没有加入主程序（请先按“生成程序”）。</source>
        <translation>输出框是空的，没有加入主程序（请先按“生成程序”）。</translation>
    </message>
    <message>
        <source>已把子程序 O%1 加入工作区。</source>
        <translation>已把子程序 O%1 加入工作区。</translation>
    </message>
    <message>
        <source>子程序 O%1 已在工作区中，没有重复加入。</source>
        <translation>子程序 O%1 已在工作区中，没有重复加入。</translation>
    </message>
    <message>
        <source>多出：%1</source>
        <translation>多出：%1</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PathView</name>
    <message>
        <source>点击刀具路径，在程序中选中它所在的行</source>
        <translation>点击刀具路径，在程序中选中它所在的行</translation>
    </message>
    <message>
        <source>%1 mm</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Z %1</source>
        <translation>Z %1</translation>
    </message>
    <message>
        <source>侧视 (X, Z)</source>
        <translation>侧视 (X, Z)</translation>
    </message>
    <message>
        <source>，Z 放大 %1 倍</source>
        <translation>，Z 放大 %1 倍</translation>
    </message>
    <message>
        <source>，Z 缩小为 1/%1</source>
        <translation>，Z 缩小为 1/%1</translation>
    </message>
    <message>
        <source>俯视 (X, Y)：底色为刀具扫过，蓝线为刀具中心</source>
        <translation>俯视 (X, Y)：底色为刀具扫过，蓝线为刀具中心</translation>
    </message>
    <message>
        <source>俯视 (X, Y)</source>
        <translation>俯视 (X, Y)</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PreviewPane</name>
    <message>
        <source>刀具表…</source>
        <translation>刀具表…</translation>
    </message>
    <message>
        <source>子程序</source>
        <translation>子程序</translation>
    </message>
    <message>
        <source>程序里没有刀具移动</source>
        <translation>程序里没有刀具移动</translation>
    </message>
    <message>
        <source>按“生成程序”后，这里显示刀具路径</source>
        <translation>按“生成程序”后，这里显示刀具路径</translation>
    </message>
    <message>
        <source>正在检查程序……</source>
        <translation>正在检查程序……</translation>
    </message>
    <message>
        <source>子程序 %1</source>
        <translation>子程序 %1</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::SettingsWindow</name>
    <message>
        <source>设置</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::ToolTableWindow</name>
    <message>
        <source>保存的刀具表无法读取，刀具表为空：</source>
        <translation>保存的刀具表无法读取，刀具表为空：</translation>
    </message>
    <message>
        <source>第 %1 行：</source>
        <translation>第 %1 行：</translation>
    </message>
    <message>
        <source>刀具表</source>
        <translation>刀具表</translation>
    </message>
    <message>
        <source>刀具号 T</source>
        <translation>刀具号 T</translation>
    </message>
    <message>
        <source>直径 mm</source>
        <translation>直径 mm</translation>
    </message>
    <message>
        <source>半径寄存器 D</source>
        <translation>半径寄存器 D</translation>
    </message>
    <message>
        <source>空着时，半径存放在与刀具号相同的 D 中</source>
        <translation>空着时，半径存放在与刀具号相同的 D 中</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>刀具表：</source>
        <translation>刀具表：</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::ValuesBar</name>
    <message>
        <source>上次的值</source>
        <translation>上次的值</translation>
    </message>
    <message>
        <source>填入上次生成程序时的值</source>
        <translation>填入上次生成程序时的值</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>按 ISO 公制螺纹填入大径、螺距和小径</source>
        <translation>按 ISO 公制螺纹填入大径、螺距和小径</translation>
    </message>
    <message>
        <source>螺纹表…</source>
        <translation>螺纹表…</translation>
    </message>
    <message>
        <source>存为预设</source>
        <translation>存为预设</translation>
    </message>
    <message>
        <source>预设名称：</source>
        <translation>预设名称：</translation>
    </message>
    <message>
        <source>存为预设…</source>
        <translation>存为预设…</translation>
    </message>
    <message>
        <source>删除预设</source>
        <translation>删除预设</translation>
    </message>
    <message>
        <source>填入“%1”</source>
        <translation>填入“%1”</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::WorkspaceLock</name>
    <message>
        <source>另一个 Tesmara 正在使用工作文件夹 %1。
本程序将退出，工作文件不受影响。</source>
        <translation>另一个 Tesmara 正在使用工作文件夹 %1。
本程序将退出，工作文件不受影响。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::MachineProfileWindow</name>
    <message>
        <source>机床参数</source>
        <translation>机床参数</translation>
    </message>
    <message>
        <source>0：每段之间准停；1：前瞻，转角允许时不减速</source>
        <translation>0：每段之间准停；1：前瞻，转角允许时不减速</translation>
    </message>
    <message>
        <source>加工时间按这些参数计算：加减速、换刀和主轴启动都计入。</source>
        <translation>加工时间按这些参数计算：加减速、换刀和主轴启动都计入。</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>机床参数：</source>
        <translation>机床参数：</translation>
    </message>
    <message>
        <source>保存的机床参数无法读取，改用默认值：</source>
        <translation>保存的机床参数无法读取，改用默认值：</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::OperationWindow</name>
    <message>
        <source>工艺单</source>
        <translation>工艺单</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>打印</translation>
    </message>
    <message>
        <source>还没有程序：先按“生成程序”。</source>
        <translation>还没有程序：先按“生成程序”。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::MainWindow</name>
    <message>
        <source>工作区里还没有程序：先在操作窗口里按“多出”。</source>
        <translation>工作区里还没有程序：先在操作窗口里按“多出”。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::Prompts</name>
    <message>
        <source>工艺单 (*.pdf)</source>
        <translation>工艺单 (*.pdf)</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::ToolTableWindow</name>
    <message>
        <source>圆角半径 mm</source>
        <translation>圆角半径 mm</translation>
    </message>
    <message>
        <source>刃长 mm</source>
        <translation>刃长 mm</translation>
    </message>
    <message>
        <source>伸出长度 mm</source>
        <translation>伸出长度 mm</translation>
    </message>
    <message>
        <source>刀柄直径 mm</source>
        <translation>刀柄直径 mm</translation>
    </message>
    <message>
        <source>0 为平底刀，直径的一半为球头刀；后四项只用于毛坯模拟，可空着</source>
        <translation>0 为平底刀，直径的一半为球头刀；后四项只用于毛坯模拟，可空着</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::DrawingReading</name>
    <message>
        <source>正在读取 DXF 图……</source>
        <translation>正在读取 DXF 图……</translation>
    </message>
    <message>
        <source>正在读取孔表……</source>
        <translation>正在读取孔表……</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::GuardedApplication</name>
    <message>
        <source>内存不足：刚才的操作太大，没有完成。
其他窗口、孔表和工作区都不受影响。</source>
        <translation>内存不足：刚才的操作太大，没有完成。
其他窗口、孔表和工作区都不受影响。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::OperationWindow</name>
    <message>
        <source>注意：上次“生成程序”后孔表或输入框已改动，输出框里还是改动前的程序，请先按“生成程序”。</source>
        <translation>注意：上次“生成程序”后孔表或输入框已改动，输出框里还是改动前的程序，请先按“生成程序”。</translation>
    </message>
    <message>
        <source>注意：上次“生成程序”后输入框已改动，输出框里还是改动前的程序，请先按“生成程序”。</source>
        <translation>注意：上次“生成程序”后输入框已改动，输出框里还是改动前的程序，请先按“生成程序”。</translation>
    </message>
    <message>
        <source>确认：</source>
        <translation>确认：</translation>
    </message>
    <message>
        <source>孔表里的 %1 个孔还没有用“出程序”或“多出”输出，关闭窗口后孔表会清空。
要关闭窗口吗？</source>
        <translation>孔表里的 %1 个孔还没有用“出程序”或“多出”输出，关闭窗口后孔表会清空。
要关闭窗口吗？</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PreviewPane</name>
    <message>
        <source>程序太大，内存不足，无法检查</source>
        <translation>程序太大，内存不足，无法检查</translation>
    </message>
    <message>
        <source>这是上次“生成程序”的程序；之后孔表或输入框已改动。</source>
        <translation>这是上次“生成程序”的程序；之后孔表或输入框已改动。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1. %2</source>
        <translation>%1. %2</translation>
    </message>
    <message>
        <source>（%1 个孔，子程序 O%2）</source>
        <translation>（%1 个孔，子程序 O%2）</translation>
    </message>
    <message>
        <source>，有 M30/M02 结束</source>
        <translation>，有 M30/M02 结束</translation>
    </message>
    <message>
        <source>注意：工作区最后一个程序没有 M30 或 M02 结束（“多出”时没有勾选“尾部”），汇出的程序会没有结尾。</source>
        <translation>注意：工作区最后一个程序没有 M30 或 M02 结束（“多出”时没有勾选“尾部”），汇出的程序会没有结尾。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::WorkspaceListWindow</name>
    <message>
        <source>工作区</source>
        <translation>工作区</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>替换为该窗口的程序</source>
        <translation>替换为该窗口的程序</translation>
    </message>
    <message>
        <source>按汇出顺序列出本次“多出”加入工作区的主程序：</source>
        <translation>按汇出顺序列出本次“多出”加入工作区的主程序：</translation>
    </message>
    <message>
        <source>工作区里已有另一个 O%1 子程序，没有替换。</source>
        <translation>工作区里已有另一个 O%1 子程序，没有替换。</translation>
    </message>
</context>
<context>
    <name>Prompts</name>
    <message>
        <source>工艺单 (*.pdf)</source>
        <translation>工艺单 (*.pdf)</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>子程序第 %1 行</source>
        <translation>子程序第 %1 行</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>第 %1 行</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PartView</name>
    <message>
        <source>复位</source>
        <translation>复位</translation>
    </message>
    <message>
        <source>回到原来的角度和大小</source>
        <translation>回到原来的角度和大小</translation>
    </message>
    <message>
        <source>X%1 Y%2 Z%3</source>
        <translation>X%1 Y%2 Z%3</translation>
    </message>
    <message>
        <source>  第 %1 段切到这里</source>
        <translation>  第 %1 段切到这里</translation>
    </message>
    <message>
        <source>  未切削</source>
        <translation>  未切削</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::RunPanel</name>
    <message>
        <source>运行到此行</source>
        <translation>运行到此行</translation>
    </message>
    <message>
        <source>运行到报错处</source>
        <translation>运行到报错处</translation>
    </message>
    <message>
        <source>按“生成程序”后，这里显示加工后的工件</source>
        <translation>按“生成程序”后，这里显示加工后的工件</translation>
    </message>
    <message>
        <source>正在模拟工件……</source>
        <translation>正在模拟工件……</translation>
    </message>
    <message>
        <source>没有可显示的工件</source>
        <translation>没有可显示的工件</translation>
    </message>
    <message>
        <source>没有切到材料，没有可显示的工件</source>
        <translation>没有切到材料，没有可显示的工件</translation>
    </message>
    <message>
        <source>模拟到第 %1 段为止</source>
        <translation>模拟到第 %1 段为止</translation>
    </message>
    <message>
        <source>从头再找到这一行</source>
        <translation>从头再找到这一行</translation>
    </message>
    <message>
        <source>%1 没有执行过</source>
        <translation>%1 没有执行过</translation>
    </message>
    <message>
        <source>报错：%1</source>
        <translation>报错：%1</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>工件</source>
        <translation>工件</translation>
    </message>
    <message>
        <source>剖面</source>
        <translation>剖面</translation>
    </message>
    <message>
        <source>变量</source>
        <translation>变量</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::SectionView</name>
    <message>
        <source>按“生成程序”后，这里显示工件剖面</source>
        <translation>按“生成程序”后，这里显示工件剖面</translation>
    </message>
    <message>
        <source>在上图中拖一条线，这里显示沿线的剖面</source>
        <translation>在上图中拖一条线，这里显示沿线的剖面</translation>
    </message>
    <message>
        <source>线长 %1 mm · 最深 %2 mm · 切宽 %3 mm</source>
        <translation>线长 %1 mm · 最深 %2 mm · 切宽 %3 mm</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::TimelineBar</name>
    <message>
        <source>后退一段（←）</source>
        <translation>后退一段（←）</translation>
    </message>
    <message>
        <source>前进一段（→）</source>
        <translation>前进一段（→）</translation>
    </message>
    <message>
        <source>1×</source>
        <translation>1×</translation>
    </message>
    <message>
        <source>10×</source>
        <translation>10×</translation>
    </message>
    <message>
        <source>到结束</source>
        <translation>到结束</translation>
    </message>
    <message>
        <source>没有可播放的程序段</source>
        <translation>没有可播放的程序段</translation>
    </message>
    <message>
        <source>第 %1 / %2 段 · %3 / %4</source>
        <translation>第 %1 / %2 段 · %3 / %4</translation>
    </message>
    <message>
        <source>第 %1 / %2 段</source>
        <translation>第 %1 / %2 段</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>G16 极点 X%1 Y%2</source>
        <translation>G16 极点 X%1 Y%2</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::VariablesTable</name>
    <message>
        <source>变量</source>
        <translation>变量</translation>
    </message>
    <message>
        <source>值</source>
        <translation>值</translation>
    </message>
    <message>
        <source>最后设定</source>
        <translation>最后设定</translation>
    </message>
    <message>
        <source>空</source>
        <translation>空</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::WorkspaceListWindow</name>
    <message>
        <source>工艺单</source>
        <translation>工艺单</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::UserSettings</name>
    <message>
        <source>无法读取设置文件 %1：%2</source>
        <translation>无法读取设置文件 %1：%2</translation>
    </message>
    <message>
        <source>无法在临时文件夹中建立副本</source>
        <translation>无法在临时文件夹中建立副本</translation>
    </message>
    <message>
        <source>设置文件 %1 已损坏，没有改动它；修好或删除它之后才能保存。</source>
        <translation>设置文件 %1 已损坏，没有改动它；修好或删除它之后才能保存。</translation>
    </message>
    <message>
        <source>无法保存设置文件 %1：%2</source>
        <translation>无法保存设置文件 %1：%2</translation>
    </message>
    <message>
        <source>无法在临时文件夹中写副本</source>
        <translation>无法在临时文件夹中写副本</translation>
    </message>
    <message>
        <source>无法保存设置文件 %1：%2；文件原有内容没有改动。</source>
        <translation>无法保存设置文件 %1：%2；文件原有内容没有改动。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::ToolTableWindow</name>
    <message>
        <source>刀具表已用于本次运行，但没有保存：</source>
        <translation>刀具表已用于本次运行，但没有保存：</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::MachineProfileWindow</name>
    <message>
        <source>机床参数已用于本次运行，但没有保存：</source>
        <translation>机床参数已用于本次运行，但没有保存：</translation>
    </message>
</context>
<context>
    <name>RememberedValues</name>
    <message>
        <source>本次运行不再使用记住的值和预设。</source>
        <translation>本次运行不再使用记住的值和预设。</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PathView</name>
    <message>
        <source>内存不足，无法画出刀具路径</source>
        <translation>内存不足，无法画出刀具路径</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PreviewPane</name>
    <message>
        <source>内存不足，孔表没有逐孔检查完</source>
        <translation>内存不足，孔表没有逐孔检查完</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::LastHoles</name>
    <message>
        <source>孔表没有保存到 %1，下次运行“上次的值”不能带回它：%2</source>
        <translation>孔表没有保存到 %1，下次运行“上次的值”不能带回它：%2</translation>
    </message>
    <message>
        <source>内存不足，孔表没有保存到 %1</source>
        <translation>内存不足，孔表没有保存到 %1</translation>
    </message>
    <message>
        <source>无法读取孔表文件 %1：%2</source>
        <translation>无法读取孔表文件 %1：%2</translation>
    </message>
    <message>
        <source>孔表文件 %1 已损坏，孔表没有改动：%2</source>
        <translation>孔表文件 %1 已损坏，孔表没有改动：%2</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::PreviewPane</name>
    <message>
        <source>……另有 %1 条没有列出</source>
        <translation>……另有 %1 条没有列出</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::RunPanel</name>
    <message>
        <source>✖ %1. %2：%3</source>
        <translation>✖ %1. %2：%3</translation>
    </message>
    <message>
        <source>单击：运行到这一段，并选中这一行</source>
        <translation>单击：运行到这一段，并选中这一行</translation>
    </message>
    <message>
        <source>注：%1</source>
        <translation>注：%1</translation>
    </message>
</context>
<context>
    <name>CaptionNotes</name>
    <message>
        <source>76：精镗，孔底主轴定向停止、刀尖让开 Q 后快速退出，不划伤孔壁（G76）；86：孔底主轴停止后快速退出（G86）；89：孔底暂停后进给退出（G89）</source>
        <translation>76：精镗，孔底主轴定向停止、刀尖让开 Q 后快速退出，不划伤孔壁（G76）；86：孔底主轴停止后快速退出（G86）；89：孔底暂停后进给退出（G89）</translation>
    </message>
    <message>
        <source>76、86 或 89</source>
        <translation>76、86 或 89</translation>
    </message>
    <message>
        <source>G76 在孔底刀尖离开孔壁的距离（Q），单位 mm，大于 0；让开的方向由机床参数定，装刀时刀尖要朝向与让开方向相反的一侧</source>
        <translation>G76 在孔底刀尖离开孔壁的距离（Q），单位 mm，大于 0；让开的方向由机床参数定，装刀时刀尖要朝向与让开方向相反的一侧</translation>
    </message>
    <message>
        <source>例如 0.2</source>
        <translation>例如 0.2</translation>
    </message>
    <message>
        <source>孔底暂停的时间，单位毫秒（P），G76 和 G89 用，例如 500 就是 0.5 秒</source>
        <translation>孔底暂停的时间，单位毫秒（P），G76 和 G89 用，例如 500 就是 0.5 秒</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动</source>
        <translation>98：每孔加工完回到起始平面（安全高度）；99：回到 R 平面，孔与孔之间在 R 平面移动</translation>
    </message>
    <message>
        <source>98 或 99</source>
        <translation>98 或 99</translation>
    </message>
    <message>
        <source>R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给</source>
        <translation>R 平面在工件顶面 Z0 之上的高度，刀具快速下到这里再开始进给</translation>
    </message>
    <message>
        <source>例如 3</source>
        <translation>例如 3</translation>
    </message>
    <message>
        <source>孔口倒角在工件顶面的直径；机床按刀尖角算出刀尖要下到的深度</source>
        <translation>孔口倒角在工件顶面的直径；机床按刀尖角算出刀尖要下到的深度</translation>
    </message>
    <message>
        <source>例如 10</source>
        <translation>例如 10</translation>
    </message>
    <message>
        <source>倒角刀（或点钻、锪钻）的刀尖全角，例如 90</source>
        <translation>倒角刀（或点钻、锪钻）的刀尖全角，例如 90</translation>
    </message>
    <message>
        <source>例如 90</source>
        <translation>例如 90</translation>
    </message>
    <message>
        <source>倒角刀的直径；倒角直径不能大于它</source>
        <translation>倒角刀的直径；倒角直径不能大于它</translation>
    </message>
    <message>
        <source>例如 16</source>
        <translation>例如 16</translation>
    </message>
    <message>
        <source>刀尖到底后暂停的时间，单位毫秒（G82 P），让锥面光整</source>
        <translation>刀尖到底后暂停的时间，单位毫秒（G82 P），让锥面光整</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::LinkSettingsBox</name>
    <message>
        <source>串口通讯</source>
        <translation>串口通讯</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>例如 /dev/ttyUSB0 或 COM3</source>
        <translation>例如 /dev/ttyUSB0 或 COM3</translation>
    </message>
    <message>
        <source>无</source>
        <translation>无</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>程序前后加 %</source>
        <translation>程序前后加 %</translation>
    </message>
    <message>
        <source>去掉注释 ( … )</source>
        <translation>去掉注释 ( … )</translation>
    </message>
    <message>
        <source>字母一律大写</source>
        <translation>字母一律大写</translation>
    </message>
    <message>
        <source>测试连接</source>
        <translation>测试连接</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>串口</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>数据位</translation>
    </message>
    <message>
        <source>校验</source>
        <translation>校验</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>停止位</translation>
    </message>
    <message>
        <source>流控制</source>
        <translation>流控制</translation>
    </message>
    <message>
        <source>段结束符</source>
        <translation>段结束符</translation>
    </message>
    <message>
        <source>空白引导字符数</source>
        <translation>空白引导字符数</translation>
    </message>
    <message>
        <source>请先填写串口，例如 /dev/ttyUSB0 或 COM3。</source>
        <translation>请先填写串口，例如 /dev/ttyUSB0 或 COM3。</translation>
    </message>
    <message>
        <source>正在打开 %1 …</source>
        <translation>正在打开 %1 …</translation>
    </message>
    <message>
        <source>内存不足，没有测试完</source>
        <translation>内存不足，没有测试完</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::TransferDialog</name>
    <message>
        <source>暂停</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>还没有设置串口：请在“机床参数…”的“串口通讯”里填写串口和通讯参数。</source>
        <translation>还没有设置串口：请在“机床参数…”的“串口通讯”里填写串口和通讯参数。</translation>
    </message>
    <message>
        <source>发送到机床</source>
        <translation>发送到机床</translation>
    </message>
    <message>
        <source>%1 → 串口 %2（%3）</source>
        <translation>%1 → 串口 %2（%3）</translation>
    </message>
    <message>
        <source>从机床接收</source>
        <translation>从机床接收</translation>
    </message>
    <message>
        <source>串口 %1（%2）→ %3</source>
        <translation>串口 %1（%2）→ %3</translation>
    </message>
    <message>
        <source>正在检查程序…</source>
        <translation>正在检查程序…</translation>
    </message>
    <message>
        <source>已取消，没有发送。</source>
        <translation>已取消，没有发送。</translation>
    </message>
    <message>
        <source>……共 %1 个错误
</source>
        <translation>……共 %1 个错误
</translation>
    </message>
    <message>
        <source>%1 检查出错误：
%2%3
仍然发送到机床吗？</source>
        <translation>%1 检查出错误：
%2%3
仍然发送到机床吗？</translation>
    </message>
    <message>
        <source>程序有错误，没有发送。</source>
        <translation>程序有错误，没有发送。</translation>
    </message>
    <message>
        <source>内存不足，传送没有完成。</source>
        <translation>内存不足，传送没有完成。</translation>
    </message>
    <message>
        <source>—— 程序检查 ——</source>
        <translation>—— 程序检查 ——</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>正在取消…</source>
        <translation>正在取消…</translation>
    </message>
    <message>
        <source>程序正在发送，关闭窗口会取消发送。
要取消吗？</source>
        <translation>程序正在发送，关闭窗口会取消发送。
要取消吗？</translation>
    </message>
    <message>
        <source>正在接收程序，关闭窗口会取消接收。
要取消吗？</source>
        <translation>正在接收程序，关闭窗口会取消接收。
要取消吗？</translation>
    </message>
    <message>
        <source>等待机床输出……请在机床上开始输出程序（已等 %1 秒）</source>
        <translation>等待机床输出……请在机床上开始输出程序（已等 %1 秒）</translation>
    </message>
    <message>
        <source>已收到 %1 段，%2 字节</source>
        <translation>已收到 %1 段，%2 字节</translation>
    </message>
    <message>
        <source>第 %1 / %2 段，%3 / %4 字节</source>
        <translation>第 %1 / %2 段，%3 / %4 字节</translation>
    </message>
    <message>
        <source>，已暂停</source>
        <translation>，已暂停</translation>
    </message>
    <message>
        <source>，剩余约 %1</source>
        <translation>，剩余约 %1</translation>
    </message>
    <message>
        <source>，机床暂停接收（XOFF）</source>
        <translation>，机床暂停接收（XOFF）</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::OperationWindow</name>
    <message>
        <source>发送到机床</source>
        <translation>发送到机床</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::WorkspaceListWindow</name>
    <message>
        <source>发送到机床</source>
        <translation>发送到机床</translation>
    </message>
    <message>
        <source>工作区里还没有程序：先在操作窗口按“多出”。</source>
        <translation>工作区里还没有程序：先在操作窗口按“多出”。</translation>
    </message>
    <message>
        <source>工作区的程序</source>
        <translation>工作区的程序</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::CardDialog</name>
    <message>
        <source>写到U盘/CF卡</source>
        <translation>写到U盘/CF卡</translation>
    </message>
    <message>
        <source>U盘或CF卡上的文件夹</source>
        <translation>U盘或CF卡上的文件夹</translation>
    </message>
    <message>
        <source>选择…</source>
        <translation>选择…</translation>
    </message>
    <message>
        <source>程序</source>
        <translation>程序</translation>
    </message>
    <message>
        <source>机床系统</source>
        <translation>机床系统</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>写入</source>
        <translation>写入</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>选择U盘或CF卡上的文件夹</source>
        <translation>选择U盘或CF卡上的文件夹</translation>
    </message>
    <message>
        <source>请先选择U盘或CF卡上的文件夹。</source>
        <translation>请先选择U盘或CF卡上的文件夹。</translation>
    </message>
    <message>
        <source>无法写入 %1：%2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <source>（系统和文件夹没有记住：%1）</source>
        <translation>（系统和文件夹没有记住：%1）</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::WorkspaceListWindow</name>
    <message>
        <source>写到U盘/CF卡</source>
        <translation>写到U盘/CF卡</translation>
    </message>
</context>
<context>
    <name>tesmara::ui::ToolTableWindow</name>
    <message>
        <source>刀尖角 °</source>
        <translation>刀尖角 °</translation>
    </message>
    <message>
        <source>螺距 mm</source>
        <translation>螺距 mm</translation>
    </message>
    <message>
        <source>旋向 R/L</source>
        <translation>旋向 R/L</translation>
    </message>
    <message>
        <source>钻头、中心钻、倒角刀的刀尖全角，例如 118；表单里的刀尖角与它不同时会提醒</source>
        <translation>钻头、中心钻、倒角刀的刀尖全角，例如 118；表单里的刀尖角与它不同时会提醒</translation>
    </message>
    <message>
        <source>丝锥的旋向：R 右旋（G84），L 左旋（G74）；螺距、旋向与攻丝表单不同时会提醒</source>
        <translation>丝锥的旋向：R 右旋（G84），L 左旋（G74）；螺距、旋向与攻丝表单不同时会提醒</translation>
    </message>
</context>
</TS>
